// The leaderboard service as the game drives it: sign-in once per run (with a dialog only until a
// sign-in has succeeded), the menu's screens, and the reports of completed levels, which are
// dropped while the player is signed out.
#include "game/services/leaderboards/PlayServicesController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/leaderboards/FakePlayGames.h"
#include "platform/prefs.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using testing::FakePlayGames;

// Runs a real controller against FakePlayGames, which records calls as they are made but holds
// back their outcomes until the next engine step. A test therefore builds the controller, acts on
// it, and must step before it checks anything a callback writes, such as the stored sign-in key or
// a log line. The saved preferences and the fake outlive a controller, so a second one built in
// the same test sees what the first left behind.
class PlayServicesTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto sdk = std::make_unique<FakePlayGames>();
    // The engine takes ownership on the next line, so the raw pointer is kept first; the tests use
    // it to script the fake and read its records.
    sdk_ = sdk.get();
    engine().SetService<PlayGamesPlatform>(std::move(sdk));
  }

  // The settings are filled in before EndConstruction and the first Step, so the controller's
  // start-up already finds the leaderboard id and the lists. With the default levels, level 3 sits
  // last, at index 4, and so belongs to "ach4".
  PlayServicesController& Build(std::vector<int32_t> levels = {5, 10, 15, 20, 3}) {
    engine().BeginConstruction();
    Object& object = engine().CreateObject("PlayServicesController");
    PlayServicesController& controller = object.AddComponent<PlayServicesController>();
    controller.LeaderboardId = "CgkIleaderboard000";
    controller.ConfiguredAchievementIds = {"ach0", "ach1", "ach2", "ach3", "ach4"};
    controller.UnlockAchievementsInLvls = std::move(levels);
    engine().EndConstruction();
    engine().Step();
    return controller;
  }

  // A later launch of the game: a new controller over the same saved state.
  PlayServicesController& Relaunch() {
    // The step lets the destruction finish before another controller is built. The saved keys
    // stay, while the sign-in state is reset as in a new process. Attempts are cleared too, so
    // later checks count those of the new run alone.
    Destroy(PlayServicesController::instance->gameObject());
    engine().Step();
    sdk_->signedIn = false;
    sdk_->authenticateCalls.clear();
    return Build();
  }

  // The fake sets signedIn only when its answer is delivered, hence the step. A failed ASSERT here
  // leaves this helper but not the calling test.
  void SignedIn(PlayServicesController& controller) {
    controller.SignIn();
    engine().Step();
    ASSERT_TRUE(sdk_->signedIn);
  }

  std::vector<std::string> ReportedAchievements() const {
    std::vector<std::string> ids;
    for (const auto& r : sdk_->achievementReports) ids.push_back(r.id);
    return ids;
  }

  FakePlayGames* sdk_ = nullptr;
};

TEST_F(PlayServicesTest, StartSetsTheServiceUpOnTheLeaderboardAndFillsTheTenSlots) {
  PlayServicesController& controller = Build();
  EXPECT_EQ(PlayServicesController::instance, &controller);
  // Comparing the whole list fixes the order of the set-up calls as well as their presence.
  EXPECT_EQ(sdk_->setUpCalls, (std::vector<std::string>{"debug on", "initialize", "activate", "default leaderboard"}));
  EXPECT_EQ(sdk_->defaultLeaderboard, "CgkIleaderboard000");
  EXPECT_EQ(controller.AchievementIds[3], "ach3");
  // Five ids are configured for ten slots: slots 0 to 4 keep their own, and slots 5 to 9 repeat
  // the last one.
  for (size_t slot = 4; slot < PlayServicesController::kAchievementSlots; slot++) {
    EXPECT_EQ(controller.AchievementIds[slot], "ach4") << slot;
  }
  EXPECT_FALSE(controller.IsCheckedSignIn);
}

TEST_F(PlayServicesTest, FreshInstallAsksInteractivelyOnceAndASuccessIsKeptForLaterRuns) {
  PlayServicesController& controller = Build();
  controller.CheckAutoSignIn();
  controller.CheckAutoSignIn();  // the main menu shown again in the same run
  EXPECT_EQ(sdk_->authenticateCalls, (std::vector<bool>{false}));
  EXPECT_TRUE(controller.IsCheckedSignIn);
  // The key is still absent because the sign-in has only been requested; it is written when the
  // successful outcome arrives in the step below.
  EXPECT_EQ(PlayerPrefs::GetString("IsGoogleAuthenticate"), "");
  engine().Step();
  EXPECT_EQ(PlayerPrefs::GetString("IsGoogleAuthenticate"), "true");
  EXPECT_TRUE(Log::Contains(" Signed in!"));

  // The next run tries silently only; its failure shows no dialog and keeps the key.
  sdk_->signInSucceeds = false;
  PlayServicesController& next = Relaunch();
  next.CheckAutoSignIn();
  engine().Step();
  next.CheckAutoSignIn();
  engine().Step();
  // The stored "true" makes the attempt silent. There is one entry although the check ran twice,
  // so a failed attempt also uses up the run's single try.
  EXPECT_EQ(sdk_->authenticateCalls, (std::vector<bool>{true}));
  EXPECT_EQ(PlayerPrefs::GetString("IsGoogleAuthenticate"), "true");
}

TEST_F(PlayServicesTest, ARefusedFirstSignInStoresNothingAndTheNextRunAsksAgain) {
  sdk_->signInSucceeds = false;
  Build().CheckAutoSignIn();
  engine().Step();
  EXPECT_FALSE(PlayerPrefs::HasKey("IsGoogleAuthenticate"));
  Relaunch().CheckAutoSignIn();
  // Relaunch emptied the list, so this entry is the second run's own attempt, and it is
  // interactive because no success was stored.
  EXPECT_EQ(sdk_->authenticateCalls, (std::vector<bool>{false}));
}

TEST_F(PlayServicesTest, ScreensOpenWhenSignedInElseASignInStartsAndTheScreenStaysShut) {
  PlayServicesController& controller = Build();
  controller.ShowLeaderBoards();
  controller.ShowAchievements();
  EXPECT_TRUE(Log::Contains("Cannot show leaderboard: not authenticated"));
  EXPECT_TRUE(Log::Contains("Cannot show Achievements, not logged in"));
  // Both buttons are pressed before a step, so the player is still signed out at the second press
  // and each press starts its own interactive attempt.
  EXPECT_EQ(sdk_->authenticateCalls, (std::vector<bool>{false, false}));
  engine().Step();  // the sign-ins end: still no screen until the player presses again
  EXPECT_EQ(sdk_->leaderboardScreens + sdk_->achievementScreens, 0);
  controller.ShowLeaderBoards();
  controller.ShowAchievements();
  EXPECT_EQ(sdk_->leaderboardScreens, 1);
  EXPECT_EQ(sdk_->achievementScreens, 1);
  EXPECT_EQ(sdk_->authenticateCalls.size(), 2u);  // SignIn does nothing while signed in
}

// One completed level and the ids it should report. The level's index in levels picks the
// achievement slot: level 6 in {1, 2, 3, 4, 5, 6, 7} is at index 5, a slot filled with the
// repeated "ach4".
struct AchievementCase {
  std::vector<int32_t> levels;
  int32_t completed;
  std::vector<std::string> reported;
};

TEST_F(PlayServicesTest, ACompletedLevelUnlocksTheSlotOfItsFirstPosition) {
  const std::vector<AchievementCase> cases = {
      {{5, 10, 15, 20, 3}, 3, {"ach4"}},
      {{5, 10, 15, 20, 3}, 5, {"ach0"}},
      {{5, 10, 15, 20, 3}, 7, {}},
      {{1, 2, 3, 4, 5, 6, 7}, 6, {"ach4"}},  // positions 5 and 6 share the fifth achievement
      {{1, 2, 3, 4, 5, 6, 7}, 7, {"ach4"}},
      {{8, 9, 8}, 8, {"ach0"}},                       // listed twice: the first position only
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11, {}},  // past the ten slots
  };
  for (const AchievementCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.completed));
    // The fake is shared by all cases, so its reports must be emptied. Its signedIn flag stays
    // true after the first case, and SignedIn then passes without a new attempt.
    sdk_->achievementReports.clear();
    PlayServicesController& controller = Build(c.levels);
    SignedIn(controller);
    controller.Check_UnlockAchievement(c.completed);
    EXPECT_EQ(ReportedAchievements(), c.reported);
    for (const auto& r : sdk_->achievementReports) EXPECT_EQ(r.progress, 100.0);
    // The old controller has to be gone before the next Build, or two would exist at once.
    Destroy(controller.gameObject());
    engine().Step();
  }
}

TEST_F(PlayServicesTest, ReportsWhileSignedOutAreDroppedAndNotSentLater) {
  PlayServicesController& controller = Build();
  controller.Check_UnlockAchievement(5);
  controller.SubmitScoreToLB(1200);
  SignedIn(controller);
  // Signing in afterwards sends neither earlier report, which shows that they were not queued.
  EXPECT_TRUE(sdk_->achievementReports.empty());
  EXPECT_TRUE(sdk_->scoreReports.empty());

  controller.SubmitScoreToLB(1200);
  controller.Check_UnlockAchievement(5);
  controller.Check_UnlockAchievement(5);  // repeated for every completion while signed in
  // The reports are recorded at the call itself; the step is needed for the callbacks that write
  // the two log lines checked below.
  engine().Step();
  ASSERT_EQ(sdk_->scoreReports.size(), 1u);
  EXPECT_EQ(sdk_->scoreReports[0].score, 1200);
  EXPECT_EQ(sdk_->scoreReports[0].id, "CgkIleaderboard000");
  EXPECT_EQ(ReportedAchievements(), (std::vector<std::string>{"ach0", "ach0"}));
  EXPECT_TRUE(Log::Contains("Score submitted to LB true"));
  EXPECT_TRUE(Log::Contains("Achievement unlocked true"));
}

TEST_F(PlayServicesTest, WithoutTheServiceEverythingIsLoggedAndSkipped) {
  // The service is removed under the interface type it was registered with, and before Build, so
  // the controller never finds one. The test does not touch sdk_ after this.
  engine().RemoveService(typeid(PlayGamesPlatform));
  engine().Step();
  PlayServicesController& controller = Build();
  controller.CheckAutoSignIn();
  controller.ShowLeaderBoards();
  controller.Check_UnlockAchievement(5);
  controller.SubmitScoreToLB(10);
  engine().Step();
  EXPECT_TRUE(Log::Contains("no leaderboard service on this device"));
  EXPECT_FALSE(PlayerPrefs::HasKey("IsGoogleAuthenticate"));
}

}  // namespace
}  // namespace tf
