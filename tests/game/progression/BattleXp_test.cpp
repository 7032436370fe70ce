// Battle XP: awards from the enemy tank's award component, rank rewards with their bonus, the
// promotion banner, and the announcements of granted rewards.
#include <gtest/gtest.h>

#include <functional>

#include "game/progression/ProgressionFixture.h"
#include "game/progression/mrk_MeritBoardOptions.h"
#include "game/progression/mrk_Rewards.h"
#include "game/progression/mrk_SessionRewards.h"

namespace tf {
namespace {

using BattleXpTest = testing::ProgressionFixture;

TEST_F(BattleXpTest, RewardOfTheReachedRankRaisesThisAndEveryLaterAwardOnce) {
  Saved(2, 0);
  Rewards({{"Ribbon", 2, 50}, {"Star", 3, 75}});
  mrk_XP& award = Battle(10);

  award.XpReward();
  EXPECT_EQ(Int("CurXP"), 60);
  EXPECT_EQ(Int("CareerXP"), 60);
  EXPECT_EQ(Int("Ribbon"), 1);
  EXPECT_EQ(Int("Star"), 0);
  EXPECT_EQ(mrk_SessionRewards::rewardPopupList, std::vector<std::string>{"Ribbon"});
  EXPECT_EQ(mrk_SessionRewards::rewardInfoList, std::vector<std::string>{"Ribbon description"});

  // Granted once: the queue does not grow, but the award keeps its bonus for the rest of the battle.
  award.XpReward();
  EXPECT_EQ(Int("CurXP"), 120);
  EXPECT_EQ(award.xpAmount, 60);
  EXPECT_EQ(mrk_SessionRewards::rewardPopupList.size(), 1u);
}

TEST_F(BattleXpTest, OnlyTheFirstRewardOfARankIsGrantedAndALaterRankStillPays) {
  Saved(3, 0);
  PlayerPrefs::SetInt("Old", 1);  // granted in an earlier battle
  Rewards({{"Old", 1, 5}, {"First", 2, 20}, {"Second", 2, 30}, {"Third", 3, 40}});
  mrk_XP& award = Battle(10);

  award.XpReward();
  EXPECT_EQ(Int("First"), 1);
  EXPECT_EQ(Int("Second"), 0);
  EXPECT_EQ(Int("Third"), 1);
  EXPECT_EQ(Int("CurXP"), 10 + 20 + 40);
  EXPECT_EQ((mrk_SessionRewards::rewardPopupList), (std::vector<std::string>{"First", "Third"}));
}

TEST_F(BattleXpTest, WithoutTheMenusRewardManagerEachAwardLogsAndStillCounts) {
  Saved(2, 0);
  mrk_XP& award = Battle(10, 2);
  Log::Clear();
  award.XpReward();
  award.XpReward();
  int errors = 0;
  for (const LogLine& line : Log::Lines()) {
    if (line.level == LogLevel::Error && line.text == mrk_XP::kMissingRewardsManager) ++errors;
  }
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(Int("CurXP"), 40);
  EXPECT_TRUE(mrk_SessionRewards::rewardPopupList.empty());
}

TEST_F(BattleXpTest, AwardOverTwoRanksShowsTheSecondPromotionWhenTheBannerGoesOut) {
  Saved(1, 0);
  XpManager::UseRankBadges();
  XpManager::UseRankAnimations();
  mrk_XP& award = Battle(400);
  Rewards({});

  award.XpReward();
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_TRUE(BannerIn());
  EXPECT_EQ(session_->rankName->text, "Gunner");
  EXPECT_EQ(Str("RankTitle"), "Gunner");
  EXPECT_EQ(Str("NextRankTitle"), "Commander");
  EXPECT_EQ(session_->audioSource->oneShotCount(), 1);

  // The per-frame target step takes the surplus (300 of 250) one rank further at once ...
  engine().Step(1);
  EXPECT_EQ(Int("Rank"), 3);
  EXPECT_EQ(Int("CurXP"), 50);
  EXPECT_EQ(session_->rankName->text, "Gunner");
  // ... and the banner shows it when it goes out.
  Advance(session_->rankAnimationTime + 0.1f);
  EXPECT_EQ(session_->rankName->text, "Commander");
  EXPECT_TRUE(BannerIn());
  EXPECT_EQ(session_->audioSource->oneShotCount(), 2);
  Advance(session_->rankAnimationTime + 0.1f);
  EXPECT_FALSE(BannerIn());
  EXPECT_EQ(XpManager::showNewRank, 0);
}

// The per-frame target step may rest while nothing it reads has moved, but every change of the
// saved XP state or of its working copies must be taken up on the next frame, as if it never rested.
TEST_F(BattleXpTest, TheTargetStepTakesUpEveryChangeAfterFramesAtRest) {
  Saved(1, 40);
  Battle(10);
  engine().Step(3);
  ASSERT_EQ(Int("RequiredXP"), 60);
  struct Change {
    const char* what;
    std::function<void()> make;
    int32_t rank, curXP, requiredXP;  // saved, two frames later
  };
  const Change changes[] = {
      {"a working copy overwritten", [] { XpManager::requiredXP = 1; }, 1, 40, 60},
      {"the saved requirement overwritten", [] { PlayerPrefs::SetInt("RequiredXP", 5); }, 1, 40, 60},
      {"saved XP past the rank's target", [] { PlayerPrefs::SetInt("CurXP", 130); }, 2, 30, 220},
      {"the working XP raised", [] { XpManager::curXP = 0; }, 2, 30, 220},
      {"the saved rank lowered", [] { PlayerPrefs::SetInt("Rank", 1); }, 1, 30, 70},
      {"the same value written again", [] { PlayerPrefs::SetInt("Rank", 1); }, 1, 30, 70},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    engine().Step(2);
    EXPECT_EQ(Int("Rank"), change.rank);
    EXPECT_EQ(Int("CurXP"), change.curXP);
    EXPECT_EQ(Int("RequiredXP"), change.requiredXP);
    EXPECT_EQ(XpManager::requiredXP, change.requiredXP);
  }
}

TEST_F(BattleXpTest, WithoutRankBadgesAPromotionStoresTheTitlesQuietly) {
  Saved(1, 90);
  XpManager::UseRankAnimations();
  mrk_XP& award = Battle(10);
  Rewards({});
  award.XpReward();
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_EQ(Str("RankTitle"), "Gunner");
  EXPECT_FALSE(BannerIn());
  EXPECT_EQ(session_->audioSource->oneShotCount(), 0);
  EXPECT_EQ(XpManager::showNewRank, 0);
}

// ----- announcements ----------------------------------------------------------------------------

TEST_F(BattleXpTest, QueuedRewardsAreAnnouncedOneAfterAnotherAndLeaveTheQueue) {
  Saved(1, 0);
  mrk_SessionRewards::rewardPopupList = {"A", "B", "C"};
  mrk_SessionRewards::rewardInfoList = {"a", "b", "c"};
  Screen();
  auto& rewards = *engine().FindObjectOfType<mrk_Rewards>();
  for (const char* shown : {"A", "B", "C"}) {
    ASSERT_TRUE(Active("RewardPopup"));
    EXPECT_EQ(Label("RewardText"), shown);
    EXPECT_TRUE(engine().FindObjectOfType<PostProcessingBehaviour>()->profile->depthOfField.enabled);
    rewards.CloseRewardPopup();
  }
  EXPECT_FALSE(Active("RewardPopup"));
  EXPECT_TRUE(mrk_SessionRewards::rewardPopupList.empty());
  EXPECT_TRUE(mrk_SessionRewards::rewardInfoList.empty());
}

TEST_F(BattleXpTest, WithTheRewardSystemOffRewardsStillPayButAreNotAnnounced) {
  Saved(2, 0);
  Rewards({{"Ribbon", 2, 50}});
  mrk_XP& award = Battle(10);
  award.XpReward();
  EXPECT_EQ(Int("CurXP"), 60);

  engine().BeginConstruction();
  Object& page = engine().CreateObject("Page");
  mrk_XPDisplayManager& display = BuildXpScreen({&page.transform(), {0, 0}, &page.transform(), false});
  display.GetComponent<mrk_MeritBoardOptions>()->useRewardSystem = false;
  engine().EndConstruction();
  engine().Step(2);
  EXPECT_FALSE(Active("RewardPopup"));
  EXPECT_EQ(mrk_SessionRewards::rewardPopupList.size(), 1u);
}

}  // namespace
}  // namespace tf
