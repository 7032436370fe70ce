/*
 * Collects the place, kills and coin setting of a battle from the game's managers, with fallbacks
 * when a manager instance is absent, and writes results to the saved preferences. EarnedScore
 * combines the place and the setting into the figure the result pages show.
 */
#include "game/progression/LevelResults.h"

#include <algorithm>
#include <limits>

#include "game/battle/GameManager.h"
#include "game/battle/LevelManager.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {

int32_t LevelResults::PlayedLevel() { return GameData::GetSelectedLevel(); }

int32_t LevelResults::LevelSetting() {
  return LevelManager::instance != nullptr ? LevelManager::instance->levelScore : 0;
}

int32_t LevelResults::PlayerPlace() {
  return GameManager::instance != nullptr ? GameManager::instance->playerRank : GameManager::kWorstRank;
}

int32_t LevelResults::Kills() { return GameManager::killCount; }

int32_t LevelResults::EarnedScore() {
  int32_t setting = LevelSetting();
  // From second place down the setting is paid as it is; better places get double, so 500 becomes
  // 1000. Doubling in 64 bits and capping at the int32 maximum keeps a huge setting from wrapping.
  if (PlayerPlace() >= 2) return setting;
  return static_cast<int32_t>(
      std::min<int64_t>(static_cast<int64_t>(setting) * 2, std::numeric_limits<int32_t>::max()));
}

std::string LevelResults::PlaceText(int32_t place) { return std::to_string(place) + " /" + std::to_string(kPlaces); }

void LevelResults::SaveLevelResults(int32_t level) {
  PlayerPrefs::SetInt(std::string(GameData::levelkill) + std::to_string(level), Kills());
  // The plain setting is saved, not the doubled score of a first place.
  PlayerPrefs::SetInt(std::string(GameData::levelscore) + std::to_string(level), LevelSetting());
}

void LevelResults::AddToSaved(const char* key, int32_t amount) {
  int64_t sum = static_cast<int64_t>(PlayerPrefs::GetInt(key)) + amount;
  // A total already at the int32 maximum stays there when more is added, instead of turning
  // negative.
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  PlayerPrefs::SetInt(key, static_cast<int32_t>(sum));
}

}  // namespace tf
