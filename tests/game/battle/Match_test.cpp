// The match controller: kills and score, completion and failure with their delays and latches,
// the continue offer, pause, the re-ranking and the themes.
#include <set>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "tests/game/battle/BattleFixture.h"

namespace tf::testing {
namespace {

// Drives a started battle through the match controller and checks the outcome in pages, HUD texts,
// music, volume and time scale. Most tests call StartLevel, then change the targets on
// LevelManager::instance, since the level brings its own settings with it. They report kills,
// destruction or time up by direct calls and let game time pass, because completion and the
// continue offer come after a delay. Kill count and level score are static members of GameManager,
// while the end-of-level flags belong to the match object.
class MatchTest : public BattleFixture {};

TEST_F(MatchTest, KillsCountScoreAndCompleteTheLevelOnceAfterTheDelay) {
  StartLevel(2);
  LevelManager::instance->enemyBlastTarget = 3;
  // Three kills meet the target of 3 and score 50 points each, hence 150. The rank text shows
  // kills over target, "3/3", while playerRank is a separate finishing place.
  for (int i = 0; i < 3; ++i) match().AiBlastStats();
  EXPECT_EQ(GameManager::killCount, 3);
  EXPECT_EQ(GameManager::levelScore, 150);
  EXPECT_EQ(hud().killCountTxt->text, "3");
  EXPECT_EQ(hud().levelScoreTxt->text, "150");
  EXPECT_EQ(hud().rankTxt->text, "3/3");
  EXPECT_GE(match().playerRank, 1);
  EXPECT_LE(match().playerRank, 2);
  Advance(1.0f);
  match().AiBlastStats();  // a fourth kill inside the delay
  EXPECT_FALSE(Active("LevelCompletePage"));
  // This is 1.55 s after the third kill but 0.55 s after the fourth, so the page being up shows
  // that the late kill did not restart the wait.
  Advance(0.55f);
  EXPECT_TRUE(match().isLevelComplete);
  EXPECT_TRUE(Active("LevelCompletePage"));
  EXPECT_TRUE(match().audioObject->MusicSource(GameManager::kLevelCompleteMusic)->isPlaying());
  EXPECT_FALSE(match().audioObject->MusicSource(GameManager::kBattleMusic)->isPlaying());
  Advance(1.0f);
  EXPECT_FALSE(match().isLevelFailed);
}

TEST_F(MatchTest, TimeUpWithinTheCompletionDelayFailsTheLevel) {
  StartLevel(2);
  LevelManager::instance->enemyBlastTarget = 1;
  match().AiBlastStats();
  Advance(1.0f);
  // Failing the level 1 s into the wait leaves the completion still pending. The next second
  // carries the test past the moment it was due, and it must then give way to the failure.
  match().CheckGameStatus();
  Advance(1.0f);
  EXPECT_TRUE(Active("LevelFailedPage"));
  EXPECT_FALSE(Active("LevelCompletePage"));
  EXPECT_TRUE(match().audioObject->MusicSource(GameManager::kLevelFailedMusic)->isPlaying());
}

TEST_F(MatchTest, PauseHoldsTheCompletionUntilResumed) {
  StartLevel(2);
  LevelManager::instance->enemyBlastTarget = 1;
  match().AiBlastStats();
  match().PauseGame();
  EXPECT_TRUE(Active("PausePage"));
  EXPECT_FALSE(Active("Hud"));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  Frames(300);
  EXPECT_FALSE(match().isLevelComplete);
  match().ResumeGame();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  // The 300 paused frames counted for nothing towards the delay, so enough time for the whole of
  // it is given here.
  Advance(1.6f);
  EXPECT_TRUE(match().isLevelComplete);
}

TEST_F(MatchTest, FirstDestructionOffersAContinueAndTheVideoRevivesTheTank) {
  AdManager& services = Services();
  StartLevel(2);
  EXPECT_TRUE(Log::Contains("RunActions InGame level 2"));
  player().BlastCar();
  EXPECT_TRUE(Active("TotaledPopUp"));
  EXPECT_FLOAT_EQ(hud().healthBar->fillAmount, 0);
  // The checks at 2.4 s and 2.55 s bracket the 2.5 s between the destruction and the offer.
  Advance(2.4f);
  EXPECT_FALSE(Active("GameContinuePopUp"));
  Advance(0.15f);
  EXPECT_TRUE(Active("GameContinuePopUp"));
  EXPECT_FALSE(Active("TotaledPopUp"));

  match().ContinueGameAfterVideo();
  // Asking for the video has to leave a handler here; the revival below happens when the services
  // report the video as watched.
  ASSERT_TRUE(services.RewardSuccessEvent);
  services.VideoWatchedSuccessfully(true);
  EXPECT_FALSE(Active("GameContinuePopUp"));
  EXPECT_FLOAT_EQ(player().playerHealth, player().maximumHelath);
  EXPECT_FLOAT_EQ(hud().healthBar->fillAmount, 1);
  // This latch marks the one continue as used, which is why the next destruction leads straight to
  // failure.
  EXPECT_TRUE(match().hasShownPreLf);

  // The second destruction fails the level 2.5 s later, with no offer.
  player().BlastCar();
  Advance(2.6f);
  EXPECT_TRUE(Active("LevelFailedPage"));
  EXPECT_FALSE(Active("GameContinuePopUp"));
}

TEST_F(MatchTest, RefusedVideoLeavesTheOfferWhichExpiresOnFrame334WithTheWorstRank) {
  AdManager& services = Services();
  StartLevel(2);
  player().BlastCar();
  // Stepping one frame at a time finds the exact frame on which the offer appears, which the frame
  // count below depends on. The limit of 400 keeps a missing offer from looping for ever.
  for (int guard = 0; guard < 400 && !Active("GameContinuePopUp"); ++guard) Frames(1);
  ASSERT_TRUE(Active("GameContinuePopUp"));
  // Starting from first place shows that the rank of 6 at the end is set by the offer running out.
  match().playerRank = 1;
  match().ContinueGameAfterVideo();
  services.VideoWatchedSuccessfully(false);
  EXPECT_TRUE(Active("GameContinuePopUp"));
  // The offer appears late in a frame; its bar drains from the next frame on.
  Frames(333);
  EXPECT_FALSE(match().isLevelFailed);
  Frames(1);
  EXPECT_TRUE(match().isLevelFailed);
  EXPECT_EQ(match().playerRank, 6);
  EXPECT_FALSE(Active("GameContinuePopUp"));
}

TEST_F(MatchTest, AVideoRewardArrivingAfterTheLevelFailedRevivesNothing) {
  AdManager& services = Services();
  StartLevel(2);
  player().BlastCar();
  Advance(2.55f);
  match().ContinueGameAfterVideo();
  // The offer lasts 334 frames, so 340 are enough for the level to fail while the video is still
  // unanswered.
  Frames(340);
  ASSERT_TRUE(match().isLevelFailed);
  services.VideoWatchedSuccessfully(true);
  EXPECT_FLOAT_EQ(player().playerHealth, 0);
  EXPECT_FALSE(match().hasShownPreLf);
}

TEST_F(MatchTest, WithoutTheServicesObjectTheContinueShowsNoVideoAndTheOfferStays) {
  StartLevel(2);
  player().BlastCar();
  Advance(2.55f);
  ASSERT_TRUE(Active("GameContinuePopUp"));
  match().ContinueGameAfterVideo();
  EXPECT_TRUE(Active("GameContinuePopUp"));
  EXPECT_FLOAT_EQ(player().playerHealth, 0);
}

TEST_F(MatchTest, KillBeforeTheSecondDestructionShowsWhicheverEndIsDueFirst) {
  StartLevel(2);
  // Setting the latch by hand makes the destruction below count as the second one, due to fail the
  // level after 2.5 s. The kill's completion is due about a second sooner, and 3 s covers both.
  match().hasShownPreLf = true;
  LevelManager::instance->enemyBlastTarget = 1;
  match().AiBlastStats();
  player().BlastCar();
  Advance(3.0f);
  EXPECT_TRUE(match().isLevelComplete);
  EXPECT_FALSE(match().isLevelFailed);
}

TEST_F(MatchTest, ReRankingBandsByKillsAndLevel) {
  struct Case {
    int kills, level, before, low, high;
  };
  // The same kills are worth less at higher levels: 9 kills give first place at level 9 but third
  // or fourth at level 12.
  const Case cases[] = {
      {0, 3, 2, 4, 6},  {1, 3, 2, 4, 6},   {2, 4, 6, 1, 1},   {3, 5, 1, 4, 6},  {5, 6, 2, 2, 2},
      {7, 8, 6, 3, 4},  {9, 9, 6, 1, 1},   {4, 12, 2, 4, 6},  {5, 12, 2, 2, 2}, {7, 12, 6, 3, 4},
      {9, 12, 6, 3, 4}, {10, 20, 6, 3, 4}, {11, 15, 6, 1, 1},
  };
  for (const Case& c : cases) {
    for (bool lowRoll : {true, false}) {
      // Stands in for the random draw by returning the lower or the upper bound, so both ends of a
      // band are tried without chance.
      auto roll = [lowRoll](int32_t a, int32_t b) { return lowRoll ? a : b; };
      int32_t rank = GameManager::RankFor(c.kills, c.level, c.before, roll);
      EXPECT_GE(rank, c.low) << c.kills << " kills at level " << c.level;
      EXPECT_LE(rank, c.high) << c.kills << " kills at level " << c.level;
    }
  }
}

TEST_F(MatchTest, ReRankingRunsAt10And30SecondsAndShowsProgressOneSecondIn) {
  StartLevel(12);
  LevelManager::instance->enemyBlastTarget = 5;
  EXPECT_NE(hud().rankTxt->text, "0/5");
  // The progress text is written one second in, which is why it picks up the target of 5 set after
  // the start.
  Advance(1.0f);
  EXPECT_EQ(hud().rankTxt->text, "0/5");
  // Writing the count directly bypasses the handling of a kill, so the new rank must come from the
  // ranking at 10 s. Nine kills at level 12 give third or fourth place.
  GameManager::killCount = 9;
  Advance(9.1f);
  EXPECT_GE(match().playerRank, 3);
  EXPECT_LE(match().playerRank, 4);
  // No ranking yields 99, so it shows whether one has run: it is still there at 29.8 s and
  // replaced by 30.1 s.
  match().playerRank = 99;
  Advance(19.7f);
  EXPECT_EQ(match().playerRank, 99);
  Advance(0.3f);
  EXPECT_GE(match().playerRank, 3);
  EXPECT_LE(match().playerRank, 4);
}

TEST_F(MatchTest, EachLevelDressesItsTheme) {
  const std::pair<int, const char*> cases[] = {{1, "Theme1"}, {8, "Theme2"}, {9, "Theme1"}, {14, "Theme3"}};
  for (auto [level, theme] : cases) {
    StartLevel(level);
    // Collecting the active themes in a set proves that the expected one is shown and the others
    // are not.
    std::set<std::string> shown;
    for (const char* name : {"Theme1", "Theme2", "Theme3", "Theme4"}) {
      if (Active(name)) shown.insert(name);
    }
    EXPECT_EQ(shown, std::set<std::string>{theme}) << "level " << level;
  }
}

TEST_F(MatchTest, StartAnnouncesTheLevelAndPutsTheChosenTankInPlay) {
  StartLevel(5, 3);
  EXPECT_EQ(match().playerCar.get(), engine().FindObject("PlayerCar3"));
  EXPECT_TRUE(Active("Level5"));
  EXPECT_FALSE(Active("Level1"));
  // The other tanks and set-ups are not built at all; their entries stay empty.
  EXPECT_EQ(engine().FindObject("PlayerCar1", true), nullptr);
  EXPECT_EQ(engine().FindObject("Level1", true), nullptr);
  // Both lists keep their full length although one tank and one set-up were built, so an entry may
  // be empty and its position still counts.
  EXPECT_EQ(match().playerCars.size(), 15u);
  EXPECT_EQ(match().levels.size(), 20u);
  EXPECT_TRUE(Active("RccHud"));
  EXPECT_TRUE(Active("RtcHud"));
  EXPECT_TRUE(match().audioObject->MusicSource(GameManager::kBattleMusic)->isPlaying());
}

TEST_F(MatchTest, LevelOneShowsTheHelpPagesWithTheControlsHidden) {
  GameData::SetSelectedLevel(1);
  GameData::SetSelectedCar(1);
  // The scene is loaded by hand to meet the help pages; after StartLevel(1) time is already
  // running, as the clock tests rely on.
  engine().LoadSceneNow("InGame");
  Advance(1.05f);
  EXPECT_TRUE(Active("ControlHelp"));
  EXPECT_FALSE(Active("RccHud"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  // Closing the first page opens the second, and time stays stopped until CloseAllHelps.
  match().CloseControlHelp();
  EXPECT_TRUE(Active("InGameHelp"));
  EXPECT_TRUE(Active("RtcHud"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  match().CloseAllHelps();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Active("InGameHelp"));
}

TEST_F(MatchTest, SavedNumbersOutsideTheScenePlayTheFirstTankAndSetUp) {
  StartLevel(0, 99);
  EXPECT_EQ(match().playerCar.get(), engine().FindObject("PlayerCar1"));
  EXPECT_TRUE(Active("Level1"));
  EXPECT_TRUE(Log::Contains("no tank 99"));
  // The set-up falls back to Level1, but the time limit still follows the saved number 0: 4
  // minutes and 30000 seconds, not the 1:20 of level 1.
  EXPECT_FLOAT_EQ(LevelManager::instance->levelMinutes, 4);
  EXPECT_FLOAT_EQ(LevelManager::instance->levelSeconds, 30000);
}

TEST_F(MatchTest, CaptureFlagLevelsShowTheirSlotsAndNeedTheFlagsToComplete) {
  StartLevel(6);
  match().isCaptureFlagMode = true;
  LevelManager::instance->captureFlagTargets = 2;
  LevelManager::instance->enemyBlastTarget = 1;
  // The mode and its target were changed after the start, so the slots have to be worked out
  // again.
  match().CheckCaptureFlagMode();
  EXPECT_TRUE(Active("FlagSlot1"));
  EXPECT_TRUE(Active("FlagSlot2"));
  EXPECT_FALSE(Active("FlagSlot3"));
  match().AiBlastStats();
  Advance(1.6f);
  EXPECT_FALSE(match().isLevelComplete);  // the kills are there, the flags are not
  // Three flags are reported against a target of two, and the count stops at 2.
  for (int i = 0; i < 3; ++i) match().CheckFlagTarget();
  EXPECT_EQ(match().flagCount, 2);
  EXPECT_TRUE(Active("FlagImage1"));
  EXPECT_TRUE(Active("FlagImage2"));
  // The same call and wait that left the level open above complete it now that both flags are in.
  match().AiBlastStats();
  Advance(1.6f);
  EXPECT_TRUE(match().isLevelComplete);
  // A slot beyond the wanted ones keeps what the scene gave it (the HUD itself is gone behind the page).
  auto& slots = hud().captureFlagsObjects;
  slots[2]->SetActive(true);
  match().CheckCaptureFlagMode();
  EXPECT_TRUE(slots[2]->activeSelf());
  // With no flags wanted the slots go off, including the third, which the pass for two flags left
  // alone.
  LevelManager::instance->captureFlagTargets = 0;
  match().CheckCaptureFlagMode();
  EXPECT_FALSE(slots[0]->activeSelf());
  EXPECT_FALSE(slots[2]->activeSelf());
}

TEST_F(MatchTest, OutOfRocketsNoticeFollowsTheStock) {
  StartLevel(2);
  // The stock is changed without a shot or a pickup, so the notice has to follow the number itself
  // from frame to frame.
  gun().currentAmmo = 0;
  Frames(1);
  EXPECT_TRUE(Active("AmmoOver"));
  gun().currentAmmo = 2;
  Frames(1);
  EXPECT_FALSE(Active("AmmoOver"));
}

TEST_F(MatchTest, MoreGamesGoesToTheServicesObjectWhenThereIsOne) {
  StartLevel(2);
  match().ShowMoreGames();  // without the services object: nothing
  EXPECT_FALSE(Log::Contains("WebViewController.ShowMoreGames()"));
  // The services object appears after the level has started, so a reference taken once at the
  // start would miss it.
  Services();
  match().ShowMoreGames();
  EXPECT_TRUE(Log::Contains("WebViewController.ShowMoreGames()"));
}

TEST_F(MatchTest, RetryAndHomeGoThroughTheLoadingScene) {
  StartLevel(2);
  match().PauseGame();
  match().HomeBtn();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Loading::nextlevel, "Menu");
  // The change of scene takes effect with the next frame; Loading comes first, with nextlevel
  // holding the final destination.
  Frames(1);
  EXPECT_EQ(engine().activeScene().name, "Loading");
}

// ----- pause, help and result pages hold the battle ---------------------------------------------

TEST_F(MatchTest, AHelpPageKeepsTheClockStoppedWhateverThePausePageDoes) {
  StartLevel(1);
  match().ShowHelp();
  Text& clock = *engine().FindObject("Timer", true)->GetComponent<Text>();
  std::string shown = clock.text;
  // Resuming normally sets the time scale back to 1. With a help page open it must not, or the
  // clock would run down behind the page.
  match().PauseGame();
  match().ResumeGame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  Frames(6000);  // far longer than the level's 80 seconds
  EXPECT_EQ(clock.text, shown);
  EXPECT_FALSE(match().isLevelFailed);
  match().CloseControlHelp();
  match().PauseGame();
  match().ResumeGame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);  // the second help page is still up
  match().CloseAllHelps();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(MatchTest, EveryWayOutOfThePausePageGivesBackThePlayersSavedVolume) {
  struct Case {
    const char* way;
    void (GameManager::*leave)();
  };
  const Case cases[] = {
      {"resume", &GameManager::ResumeGame}, {"retry", &GameManager::RetryGame}, {"home", &GameManager::HomeBtn}};
  for (const Case& c : cases) {
    StartLevel(2);
    // Written to the preferences without touching the listener, so the 0.4 expected later has to
    // be read from there and not remembered from before the pause.
    PlayerPrefs::SetFloat(GameData::soundKey, 0.4f);
    match().PauseGame();
    ASSERT_FLOAT_EQ(AudioListener::volume(), 0);
    (match().*c.leave)();
    Frames(1);  // past the scene change, for the ways that leave
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f) << c.way;
    EXPECT_FLOAT_EQ(Time::timeScale(), 1) << c.way;
  }
  // Never set, the volume is full.
  StartLevel(2);
  PlayerPrefs::DeleteKey(GameData::soundKey);
  match().PauseGame();
  match().ResumeGame();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

TEST_F(MatchTest, EscapeOpensAndClosesThePausePageButNotOverAHelpPage) {
  StartLevel(1);
  // Down and up get a frame each, so that the next call counts as a new press and not as a key
  // still held.
  auto press = [this] {
    InputFeed::KeyDown(KeyCode::Escape);
    Frames(1);
    InputFeed::KeyUp(KeyCode::Escape);
    Frames(1);
  };
  match().ShowHelp();
  press();
  EXPECT_FALSE(Active("PausePage"));
  match().CloseAllHelps();
  press();
  EXPECT_TRUE(Active("PausePage"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 0);
  press();
  EXPECT_FALSE(Active("PausePage"));
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(Active("Hud"));
}

TEST_F(MatchTest, OnceAResultPageIsUpNothingInTheBattleChangesWhatItReports) {
  for (bool complete : {true, false}) {
    StartLevel(2);
    LevelManager::instance->enemyBlastTarget = 1;
    if (complete) {
      match().AiBlastStats();
      Advance(1.6f);
      ASSERT_TRUE(match().isLevelComplete);
    } else {
      // Failure is set within this call, so no time has to pass, whereas completion waits out its
      // delay.
      match().CheckGameStatus();
      ASSERT_TRUE(match().isLevelFailed);
    }
    const char* page = complete ? "complete" : "failed";
    float health = player().playerHealth;
    int xp = PlayerPrefs::GetInt("CareerXP");
    int xpTexts = mrk_XPFeedManager::textCount();
    // An enemy rocket, a ram, a shot, a kill and an empty gun, all behind the page.
    player().BlastCar();
    player().Damage(5);
    gun().currentAmmo = 0;
    // Three seconds are longer than the 2.5 s after which a destruction brings the offer or the
    // failure, so a pop-up that got through would be up by now.
    Advance(3.0f);
    Transform& tank = match().playerCar->transform();
    Enemy(1).transform().SetPosition(tank.position() + tank.forward() * 12);
    // The enemy was moved through its transform; physics has to be told before the shot, or it
    // could still place the enemy at its old position.
    Physics::SyncTransforms();
    gun().currentAmmo = 3;
    // With rockets in stock, the reload time served and an enemy 12 units ahead, the ended match
    // is what has to hold the shot back; the stock staying at 3 shows it did.
    gun().loadingTime = gun().ammunition.reloadTime;
    gun().Fire();
    match().AiBlastStats();
    EXPECT_FLOAT_EQ(player().playerHealth, health) << page;
    EXPECT_EQ(gun().currentAmmo, 3) << page;
    EXPECT_EQ(PlayerPrefs::GetInt("CareerXP"), xp) << page;
    EXPECT_EQ(mrk_XPFeedManager::textCount(), xpTexts) << page;
    EXPECT_FALSE(player().GetComponent<TankController>()->canControl) << page;
    for (const char* shown : {"Hud", "TotaledPopUp", "GameContinuePopUp", "KillPopUp", "AmmoOver", "RtcHud"}) {
      EXPECT_FALSE(Active(shown)) << shown << " over the " << page << " page";
    }
    // Exactly one of the two flags may be set, so the later events did not add the opposite
    // result.
    EXPECT_NE(match().isLevelComplete, match().isLevelFailed) << page;
  }
}

}  // namespace
}  // namespace tf::testing
