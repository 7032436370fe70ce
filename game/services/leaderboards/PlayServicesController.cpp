/*
 * Keeps the calls to the Play Games platform behind two small lookups, one that logs a missing
 * service and one that only answers whether a player is signed in. Start configures and activates
 * the service and names the default leaderboard. Sign-in requests meet in Authenticate, whose
 * result arrives later in SignInCallback and leaves a stored flag; CheckAutoSignIn reads that flag
 * to choose between asking the player and trying silently. Screens and reports check the sign-in
 * first and do not wait for one to finish.
 */
#include "game/services/leaderboards/PlayServicesController.h"

#include <algorithm>

#include "game/GameClassState.h"
#include "game/state/SavedKeys.h"
#include "platform/playgames.h"
#include "platform/prefs.h"

namespace tf {
namespace {

std::string Outcome(bool success) { return success ? " true" : " false"; }

}  // namespace

PlayServicesController* PlayServicesController::instance = ClassWide(instance);

PlayGamesPlatform* PlayServicesController::Sdk() const {
  PlayGamesPlatform* sdk = gameObject().engine().Service<PlayGamesPlatform>();
  if (sdk == nullptr) Log::Warning("------- no leaderboard service on this device");
  return sdk;
}

// Looks the service up itself rather than through Sdk(), so a device without it gives false and no
// log line. True also implies that Sdk() finds the service, which is why callers use its result
// without a null check.
bool PlayServicesController::SignedIn() const {
  PlayGamesPlatform* sdk = gameObject().engine().Service<PlayGamesPlatform>();
  return sdk != nullptr && sdk->authenticated();
}

void PlayServicesController::Awake() {
  instance = this;
  IsCheckedSignIn = false;
}

void PlayServicesController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void PlayServicesController::Start() {
  FillAchievementIds();
  PlayGamesPlatform* sdk = Sdk();
  if (sdk == nullptr) return;
  PlayGamesClientConfiguration config = PlayGamesClientConfiguration::Builder().Build();
  sdk->SetDebugLogEnabled(true);
  sdk->InitializeInstance(config);
  sdk->Activate();
  sdk->SetDefaultLeaderboardForUI(LeaderboardId);
  Log::Info(std::string("------- leaderboard service ready, signed in:") + Outcome(sdk->authenticated()));
}

void PlayServicesController::FillAchievementIds() {
  for (size_t i = 0; i < kAchievementSlots; ++i) {
    // Slots 0 to 4 take their own id; slot 7 gives min(7, 4) = 4. Without the clamp the read would
    // run past the configured array.
    AchievementIds[i] = ConfiguredAchievementIds[std::min(i, kConfiguredAchievements - 1)];
  }
}

void PlayServicesController::CheckAutoSignIn() {
  if (IsCheckedSignIn) return;
  if (PlayerPrefs::GetString(keys::kGoogleAuthenticated, "false") == "false") {
    SignIn();
  } else {
    // A player who signed in once is not asked again: a failed silent attempt stays silent.
    Authenticate(true);
  }
  // Set whatever the outcome, so a failed sign-in is not repeated when the menu is announced
  // again; Awake clears it.
  IsCheckedSignIn = true;
}

void PlayServicesController::SignIn() {
  if (SignedIn()) return;
  Authenticate(false);
}

void PlayServicesController::Authenticate(bool silent) {
  PlayGamesPlatform* sdk = Sdk();
  if (sdk == nullptr) return;
  Ref<PlayServicesController> self = this;
  sdk->Authenticate(
      [self](bool success) {
        if (PlayServicesController* controller = self.get()) controller->SignInCallback(success);
      },
      silent);
}

void PlayServicesController::SignInCallback(bool success) {
  if (success) {
    // Only a success writes the flag, and a later failure leaves it in place, so the next run
    // still tries silently.
    PlayerPrefs::SetString(keys::kGoogleAuthenticated, "true");
    Log::Info(" Signed in!");
  } else {
    Log::Info("------- sign-in to the leaderboard service failed");
  }
}

void PlayServicesController::ShowLeaderBoards() {
  Log::Info("------- ShowLeaderBoards");
  if (SignedIn()) {
    Sdk()->ShowLeaderboardUI();
    return;
  }
  // The screen is not opened when this sign-in ends: the player presses the button again.
  SignIn();
  Log::Info("Cannot show leaderboard: not authenticated");
}

void PlayServicesController::ShowAchievements() {
  Log::Info("------- ShowAchievements");
  if (SignedIn()) {
    Sdk()->ShowAchievementsUI();
    return;
  }
  SignIn();
  Log::Info("Cannot show Achievements, not logged in");
}

void PlayServicesController::Check_UnlockAchievement(int32_t LvlNo) {
  // With levels {5, 10, 20}, level 10 is found at index 1 and reports slot 1. A level listed twice
  // counts at its first place only.
  auto found = std::find(UnlockAchievementsInLvls.begin(), UnlockAchievementsInLvls.end(), LvlNo);
  if (found == UnlockAchievementsInLvls.end()) return;
  auto slot = static_cast<size_t>(found - UnlockAchievementsInLvls.begin());
  if (!SignedIn() || slot >= kAchievementSlots) return;
  Sdk()->ReportProgress(AchievementIds[slot], 100.0,
                        [](bool success) { Log::Info("Achievement unlocked" + Outcome(success)); });
}

void PlayServicesController::SubmitScoreToLB(int32_t score) {
  if (!SignedIn()) return;
  Sdk()->ReportScore(static_cast<int64_t>(score), LeaderboardId,
                     [](bool success) { Log::Info("Score submitted to LB" + Outcome(success)); });
}

}  // namespace tf
