#pragma once
// The game's only link to the leaderboard and achievement service: sets the service up when the
// game starts, signs the player in (with a dialog the first time, silently once a sign-in has
// succeeded on this device), opens the service's own screens from the main menu and carries out
// the score and achievement reports of completed levels. Everything is best effort: a report made
// while the player is signed out is dropped.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace tf {

class PlayGamesPlatform;

class PlayServicesController : public Component {
 public:
  static constexpr size_t kAchievementSlots = 10;
  static constexpr size_t kConfiguredAchievements = 5;

  // Level numbers whose completion unlocks an achievement: entry i unlocks slot i.
  std::vector<int32_t> UnlockAchievementsInLvls;
  // Filled at start from the configured ids; slots past the fifth repeat the fifth.
  std::array<std::string, kAchievementSlots> AchievementIds;
  bool IsCheckedSignIn = false;

  // The ids of the game's service project (set with the scene's tuning).
  std::string LeaderboardId;
  std::array<std::string, kConfiguredAchievements> ConfiguredAchievementIds;

  static PlayServicesController* instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Each time the main menu is announced; signs in once per run.
  void CheckAutoSignIn();
  void SignIn();
  void SignInCallback(bool success);
  void ShowLeaderBoards();
  void ShowAchievements();
  void Check_UnlockAchievement(int32_t LvlNo);
  void SubmitScoreToLB(int32_t score);

 private:
  PlayGamesPlatform* Sdk() const;
  bool SignedIn() const;
  void FillAchievementIds();
  void Authenticate(bool silent);
};

}  // namespace tf
