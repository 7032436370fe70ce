// The result pages of the battle scene as the game builds it: what they pay, unlock and save, what
// they announce, and where their buttons lead; and XP awarded by the scene's enemy tanks.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/battle/BattleFixture.h"
#include "game/frontend/MenuManager.h"
#include "game/progression/LevelComplete.h"
#include "game/progression/LevelFailed.h"
#include "game/progression/PlayerRank.h"
#include "game/progression/XpManager.h"
#include "game/progression/mrk_SessionXP.h"
#include "game/progression/mrk_XP.h"
#include "game/progression/mrk_XPDisplayManager.h"
#include "game/services/crosspromo/LCMoreGames.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {
namespace {

// Each test drives the battle scene in three steps: Finish starts a level and plants its outcome,
// Complete or CheckGameStatus brings up a result page, and the checks then read the saved
// preferences and the page's child objects.
class ResultPagesTest : public testing::BattleFixture {
 protected:
  // Level `level` played to its end with `kills` kills in place `place`.
  void Finish(int level, int32_t kills, int32_t place) {
    // The outcome is written straight into the game's state once the level has started; nothing is
    // fought, so kills and place are exactly what the case asks for.
    StartLevel(level);
    GameManager::killCount = kills;
    match().playerRank = place;
  }
  // Steps two frames after the call, and the tests read the page and the store only after that.
  void Complete() {
    match().CallLevelComplete();
    engine().Step(2);
  }
  LevelComplete& complete() { return *match().levelCompletePage->GetComponent<LevelComplete>(); }
  LevelFailed& failed() { return *match().levelFailedPage->GetComponent<LevelFailed>(); }
  static int32_t Int(const std::string& key) { return PlayerPrefs::GetInt(key); }
  // The type is written `tf::Text` because inside this class the plain name Text finds this helper
  // instead.
  std::string Text(Object& page, const char* name) {
    return page.transform().Find(name)->gameObject().GetComponent<tf::Text>()->text;
  }
};

TEST_F(ResultPagesTest, CompletingPaysTheCoinsOnceUnlocksTheNextLevelAndSavesTheResults) {
  struct Case {
    int32_t place;
    int32_t paid;
  };
  // Only first place doubles the setting, 100 to 200; second and last place are both paid the
  // plain 100.
  for (Case c : {Case{1, 200}, Case{2, 100}, Case{6, 100}}) {  // level 1's coin setting is 100
    SCOPED_TRACE(c.place);
    // The pass before has already unlocked level 2, so without this the later passes would succeed
    // on a stale key.
    PlayerPrefs::DeleteKey("level2");
    // Balance and total are put back on each pass so the sums don't build up. In first place the
    // balance becomes 1000 + 200 = 1200 and the total 300 + 1200 = 1500.
    PlayerPrefs::SetInt("totalMoney", 1000);
    PlayerPrefs::SetInt("totalScore", 300);
    Finish(1, 4, c.place);
    Complete();
    Object& page = *match().levelCompletePage;
    EXPECT_EQ(Int("totalMoney"), 1000 + c.paid);
    EXPECT_EQ(PlayerPrefs::GetString("level2"), "unlocked");
    EXPECT_EQ(Int("levelkill1"), 4);
    // The saved level score is the undoubled setting even in first place, while the page's
    // scoreTxt shows the amount paid.
    EXPECT_EQ(Int("levelscore1"), 100);
    // The running total grows by the whole new balance.
    EXPECT_EQ(Int("totalScore"), 300 + 1000 + c.paid);
    EXPECT_EQ(Text(page, "rankTxt"), std::to_string(c.place) + " /6");
    EXPECT_EQ(Text(page, "scoreTxt"), std::to_string(c.paid));
    EXPECT_EQ(Text(page, "killTxt"), "4");
    EXPECT_EQ(Text(page, "coinsTxt"), std::to_string(1000 + c.paid));
    EXPECT_EQ(Text(page, "levelNo"), "1");
    // Four kills fill 0.2 of the gauge, which agrees with the 0.5 expected for ten kills in the
    // gauge test below: a twentieth for each kill.
    EXPECT_FLOAT_EQ(page.transform().Find("Capacity")->gameObject().GetComponent<Image>()->fillAmount, 0.2f);

    // Switched off and on again, the page pays nothing more.
    page.SetActive(false);
    engine().Step(1);
    page.SetActive(true);
    // Two seconds leave room for a payment that is delayed rather than made at once when the page
    // comes back on.
    Advance(2);
    EXPECT_EQ(Int("totalMoney"), 1000 + c.paid);
  }
}

TEST_F(ResultPagesTest, TheMoreGamesButtonIsThereOnlyWhenThePanelHasPictures) {
  for (bool pictures : {false, true}) {
    SCOPED_TRACE(pictures ? "with pictures" : "without pictures");
    AdManager& ads = Services();
    engine().BeginConstruction();
    Object& panel = engine().CreateObject("LCMoreGames");
    // The panel has to outlive a scene change, because the level is started only after it is
    // built.
    panel.DontDestroyOnLoad();
    LCMoreGames& moreGames = panel.AddComponent<LCMoreGames>();
    engine().EndConstruction();
    // Hidden first, so that finding it active at the end can only be the work of the button.
    panel.SetActive(false);
    if (pictures) {
      // One null entry together with the created flag counts as having pictures; no real image is
      // needed to bring the button up.
      ads.MgImgList.push_back(nullptr);
      moreGames.IsCreatedMGList = true;
    }
    Finish(2, 5, 1);
    Complete();
    Object& button = match().levelCompletePage->transform().Find("MoreGamesBtn")->gameObject();
    ASSERT_EQ(button.activeInHierarchy(), pictures);
    if (pictures) {
      button.GetComponent<Button>()->onClick.Invoke();
      EXPECT_TRUE(panel.activeSelf()) << "the panel opens through the services object";
    }
    // The panel and the services object both go, and a frame is run, so that the next pass builds
    // its own pair instead of meeting leftovers.
    Destroy(panel);
    Destroy(ads.gameObject());
    Frames(1);
  }
}

// One kill on level 1 leaves the gauge empty, though a twentieth per kill would give 0.05, and ten
// fill half of it. The same ten kills on level 2 leave it at 0, so the level matters as well as
// the count.
TEST_F(ResultPagesTest, TheLevelOneGaugeFillsFromTwoKillsOnly) {
  for (auto [level, kills, fill] : {std::tuple{1, 1, 0.0f}, std::tuple{1, 10, 0.5f}, std::tuple{2, 10, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "level " << level << " kills " << kills);
    Finish(level, kills, 3);
    Complete();
    EXPECT_FLOAT_EQ(
        match().levelCompletePage->transform().Find("Capacity")->gameObject().GetComponent<Image>()->fillAmount, fill);
  }
}

TEST_F(ResultPagesTest, CompletingTheLastLevelWritesTheUnlockPastIt) {
  Finish(20, 12, 2);
  Complete();
  // The key is simply the completed level plus one, 20 + 1 = 21, with no stop at the last level.
  EXPECT_EQ(PlayerPrefs::GetString("level21"), "unlocked");
}

// A corrupt "selectedLevel" at the top of the int range unlocks a key past it instead of wrapping
// round to a negative level number.
TEST_F(ResultPagesTest, ASelectedLevelAtTheTopOfTheRangeDoesNotWrapRound) {
  Finish(1, 3, 2);
  // Overwritten only after level 1 has started normally, so the extreme number is met by the
  // completion step and not by the start of the level.
  GameData::SetSelectedLevel(INT32_MAX);
  Complete();
  // 2147483647 + 1 does not fit in 32 bits, so the sum has to be made in a wider type to give this
  // key.
  EXPECT_EQ(PlayerPrefs::GetString("level2147483648"), "unlocked");
  EXPECT_FALSE(PlayerPrefs::HasKey("level-2147483648"));
}

TEST_F(ResultPagesTest, CompletionIsAnnouncedWithTheTotalBeforeItsAddition) {
  Services();
  PlayerPrefs::SetInt("totalScore", 700);
  Finish(3, 5, 1);
  Complete();
  // The announced score is the 700 stored beforehand; the check after it shows that the total did
  // grow, so the announcement is made with the old value.
  EXPECT_TRUE(Log::Contains("RunActions LC level 3 score 700"));
  EXPECT_GT(Int("totalScore"), 700);
}

TEST_F(ResultPagesTest, TheXpBarIsRefreshedFromTheStoreOnePointThreeSecondsLater) {
  Finish(2, 3, 2);
  Complete();
  ASSERT_NE(mrk_XPDisplayManager::Instance, nullptr);
  Slider& bar = *mrk_XPDisplayManager::Instance->xpProgressBar;
  // Written after the page has opened, so a bar showing 70 proves that the value is read when the
  // delay ends and not when the page appears.
  PlayerPrefs::SetInt("CurXP", 70);
  // The two waits fall on either side of the 1.3 seconds: 1.1 is too early, 1.1 + 0.4 = 1.5 is
  // past it.
  Advance(1.1f);
  EXPECT_FLOAT_EQ(bar.value(), 0);
  Advance(0.4f);
  EXPECT_FLOAT_EQ(bar.value(), 70);
}

TEST_F(ResultPagesTest, FailingShowsTheResultButPaysUnlocksAndAddsNothing) {
  Services();
  PlayerPrefs::SetInt("totalMoney", 1000);
  PlayerPrefs::SetInt("totalScore", 300);
  // First place is chosen on purpose: the page shows the doubled score while the saved level score
  // stays at 175 and the balance does not move.
  Finish(4, 2, 1);
  match().CheckGameStatus();
  engine().Step(1);
  Object& page = *match().levelFailedPage;
  EXPECT_TRUE(page.activeInHierarchy());
  EXPECT_EQ(Text(page, "scoreTxt"), "350");  // level 4's 175, doubled for first place
  EXPECT_EQ(Text(page, "rankTxt"), "1 /6");
  EXPECT_EQ(Text(page, "killTxt"), "2");
  EXPECT_EQ(Int("levelkill4"), 2);
  EXPECT_EQ(Int("levelscore4"), 175);
  EXPECT_EQ(Int("totalMoney"), 1000);
  EXPECT_EQ(Int("totalScore"), 300);
  EXPECT_FALSE(PlayerPrefs::HasKey("level5"));
  // The failure is announced with score 0, neither the 350 on the page nor the stored total of
  // 300.
  EXPECT_TRUE(Log::Contains("RunActions LF level 4 score 0"));
  AudioSource& battleMusic = *match().audioObject->musicArray[0]->GetComponent<AudioSource>();
  EXPECT_FALSE(battleMusic.isPlaying());
}

TEST_F(ResultPagesTest, ReplayReloadsTheBattleAndContinueOpensLevelSelection) {
  struct Case {
    const char* page;
    const char* button;
    const char* next;
    bool fromLevelComplete;
  };
  for (Case c : {Case{"LevelCompletePage", "NextLevelBtn", "Menu", true},
                 Case{"LevelCompletePage", "ReplayBtn", "InGame", false},
                 Case{"LevelFailedPage", "FailedRetryBtn", "InGame", false}}) {
    SCOPED_TRACE(c.button);
    // Both statics keep their value between passes, and the first case sets the flag to true, so
    // they are cleared before each button is tried.
    MenuManager::fromLevelComplete = false;
    Loading::nextlevel.clear();
    Finish(2, 3, 2);
    if (std::string(c.page) == "LevelCompletePage") {
      Complete();
    } else {
      match().CheckGameStatus();
      engine().Step(1);
    }
    Time::SetTimeScale(0);  // a page reached while paused still leads on
    ASSERT_TRUE(engine().FindObject(c.button)->GetComponent<Button>()->Click());
    engine().Step(1);
    EXPECT_EQ(Loading::nextlevel, c.next);
    EXPECT_EQ(MenuManager::fromLevelComplete, c.fromLevelComplete);
    EXPECT_EQ(engine().activeScene().name, "Loading");
    // The time scale was 0 when the button was pressed, so the way out of the page must have set
    // it back to 1.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  }
}

TEST_F(ResultPagesTest, GunHitsInTheBattleAwardXpThroughTheScenesSession) {
  PlayerPrefs::SetInt("XPIntialized", 1);
  PlayerPrefs::SetInt("Rank", 1);
  PlayerPrefs::SetInt("NextRank", 2);
  // 95 is just short of rank 1's target of 100, so a single hit is enough to promote. The 5 left
  // over means that the award is 10: 95 + 10 - 100.
  PlayerPrefs::SetInt("CurXP", 95);
  XpManager::UseRankBadges();
  XpManager::UseRankAnimations();
  StartLevel(2);
  mrk_XP& award = *LevelManager::instance->AiCars.back()->GetComponent<mrk_XP>();
  award.XpReward();
  EXPECT_EQ(Int("CurXP"), 5);  // rank 1 ends at 100
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("RankTitle"), "Private");
  Object& banner = *engine().FindObject("RankUpBanner");
  EXPECT_TRUE(banner.GetComponent<Animator>()->GetBool(mrk_SessionXP::kBannerParameter));
  // Taken straight after the award, before any time has passed; a second later the banner must be
  // lower, which shows that it slides down into view.
  float hiddenY = banner.GetComponent<RectTransform>()->anchoredPosition.y;
  Advance(1);
  EXPECT_LT(banner.GetComponent<RectTransform>()->anchoredPosition.y, hiddenY);
}

// ----- the rank list ----------------------------------------------------------------------------

class PlayerRankTest : public testing::EngineFixture {
 protected:
  // Every call builds a new holder with its own list, so calling this twice in a test means two
  // separate builds against the same store.
  PlayerRank& List() {
    engine().BeginConstruction();
    Object& holder = engine().CreateObject("RankList");
    auto& list = holder.AddComponent<PlayerRank>();
    list.content = &engine().CreateObject("Content", &holder.transform());
    list.mystrings = {"Recruit", "Private", "Corporal", "Sergeant"};
    // Each reward is a separate object, so comparing a mark's sprite with it also tells which row
    // the picture belongs to.
    for (int i = 0; i < 4; ++i) list.fiveRewardImg.push_back(std::make_shared<Picture>());
    // The order of the children matters: the tests reach the label as child 0 and the mark as
    // child 2.
    list.myObj = {"Row", []() -> Object& {
                    Object& row = Object::Create("Row");
                    Object::Create("Label", &row.transform()).AddComponent<tf::Text>();
                    Object::Create("Picture", &row.transform()).AddComponent<Image>();
                    Object::Create("Mark", &row.transform()).AddComponent<Image>();
                    return row;
                  }};
    engine().EndConstruction();
    // The rows are built during this step; nothing else here asks the list to build them.
    engine().Step(1);
    return list;
  }
  static Image& Mark(PlayerRank& list, size_t row) {
    return *list.mygameobjectList.at(row)->transform().GetChild(2)->gameObject().GetComponent<Image>();
  }
};

// Rank 3 marks rows 0 to 2 and pays 500 for each, so 100 + 3 * 500 = 1600, and the second build
// adds the same 1500 again to make 3100.
TEST_F(PlayerRankTest, EveryBuildMarksTheHeldRanksAndPaysForEachAgain) {
  PlayerPrefs::SetInt("Rank", 3);
  PlayerPrefs::SetInt("totalMoney", 100);
  PlayerRank& list = List();
  ASSERT_EQ(list.mygameobjectList.size(), 4u);
  EXPECT_EQ(list.mygameobjectList[1]->transform().GetChild(0)->gameObject().GetComponent<tf::Text>()->text, "Private");
  for (size_t row = 0; row < 3; ++row) EXPECT_EQ(Mark(list, row).sprite, list.fiveRewardImg[row]);
  EXPECT_EQ(Mark(list, 3).sprite, nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 1600);
  List();
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 3100);
}

// A missing "Rank" key reads as 0, which gives no row to mark and no payment.
TEST_F(PlayerRankTest, WithNoRankSavedNothingIsPaidOrMarked) {
  PlayerRank& list = List();
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 0);
  for (size_t row = 0; row < 4; ++row) EXPECT_EQ(Mark(list, row).sprite, nullptr);
}

// A store with a rank far past the XP table (corrupt, or written by hand) must neither hang the
// frame in a loop of billions of payments nor hand out a fortune: it counts as the top rank.
TEST_F(PlayerRankTest, ASavedRankPastTheTableCountsAsTheTopRank) {
  PlayerPrefs::SetInt("Rank", 2000000000);
  PlayerRank& list = List();
  int32_t topRank = XpManager::Table().MaxLevel();
  // A table that gave no ranks would make the expected payment 0 and let the next check pass
  // without proving anything.
  ASSERT_GT(topRank, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), topRank * PlayerRank::kCoinsPerRank);
  for (size_t row = 0; row < 4; ++row) EXPECT_EQ(Mark(list, row).sprite, list.fiveRewardImg[row]);
  EXPECT_TRUE(Log::Contains("saved rank 2000000000 is past the top rank"));
}

}  // namespace
}  // namespace tf
