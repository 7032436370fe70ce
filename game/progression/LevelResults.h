#pragma once
// What both result pages of a battle work out and save the same way: the level just played, the
// coins its result is worth, the place line ("1 /6") and the per-level results in the store.

#include <cstdint>
#include <string>

namespace tf {

class LevelResults {
 public:
  LevelResults() = delete;

  static constexpr int32_t kPlaces = 6;

  // The saved "selectedLevel": the level just played.
  static int32_t PlayedLevel();
  // The level's coin setting, doubled for first place in the match ranking.
  static int32_t EarnedScore();
  // The level's coin setting as it is (0 without a level in play).
  static int32_t LevelSetting();
  // The player's place in the match, 1 best; the worst place when no match is running.
  static int32_t PlayerPlace();
  static int32_t Kills();
  static std::string PlaceText(int32_t place);
  // Stores the kill count and the (undoubled) coin setting under the level's "levelkill" and
  // "levelscore" keys.
  static void SaveLevelResults(int32_t level);
  // Adds to a saved int without wrapping round: a balance at the top of the range stays there.
  static void AddToSaved(const char* key, int32_t amount);
};

}  // namespace tf
