/*
 * Checks the XP rules, which work on two copies of a player's progress: the saved preferences and
 * the static working fields of XpManager. A typical test saves a rank and some XP, sets the cap
 * where it matters, runs a rule and compares one or both copies. Awards only add XP;
 * CalculateTargetXP, given the current rank's target by its caller, turns XP into at most one
 * promotion per call and may open prestige. The statics outlive a test, so the fixture resets them
 * before and after each one. Numbers come from the fixture's small table unless a test writes its
 * own.
 */
#include "game/progression/XpManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "game/progression/XpFixture.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace tf {
namespace {

using XpManagerTest = testing::XpFixture;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// ----- awards -----------------------------------------------------------------------------------

TEST_F(XpManagerTest, AwardPromotesThenNextTargetCallCorrectsRequiredXp) {
  // Initialisation writes rank 1 with no XP to the store, and RefeshRanks then copies the ranks
  // into the working fields.
  XpManager::IntializeXPData();
  XpManager::RefeshRanks();
  // The sum of the table, 0 + 100 + 250 + 500, so the cap does not cut the award of 120.
  XpManager::xpCap = 850;

  XpManager::CalculateNewXP(120, 1);
  XpManager::CalculateCareerXP(120, 1);
  EXPECT_EQ(Int("CurXP"), 120);
  EXPECT_EQ(Int("CareerXP"), 120);

  // The top rank's target, against which the target step judges whether the rank may still rise.
  PlayerPrefs::SetInt("MaxXpLevel", 500);
  // 120 reaches the target of 100: the rank goes up, and the surplus of 20 becomes both the new
  // CurXP and CarriedXP.
  XpManager::CalculateTargetXP(100);
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_EQ(Int("NextRank"), 3);
  EXPECT_EQ(Int("CurXP"), 20);
  EXPECT_EQ(Int("CarriedXP"), 20);
  EXPECT_EQ(XpManager::catchedXP, 100);
  EXPECT_EQ(XpManager::showNewRank, 1);
  // Worked out before the promotion, from the old target.
  EXPECT_EQ(Int("RequiredXP"), -20);

  // The second call, with the new rank's target, puts the figure right: 250 - 20 = 230. As 20 is
  // below 250 the rank stays, and xpBarValue takes the target, not the XP.
  XpManager::CalculateTargetXP(250);
  EXPECT_EQ(Int("RequiredXP"), 230);
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_FLOAT_EQ(XpManager::xpBarValue, 250.0f);
}

// The saved XP is held to the cap, while the working copy keeps the whole sum, so each case states
// both results.
struct AwardCase {
  const char* name;
  int32_t savedXP, amount, multiplier, cap;
  int32_t storedXP, workingXP;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const AwardCase& c, std::ostream* os) { *os << c.name; }

class XpAwardTest : public testing::XpFixture, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(XpAwardTest, StoresTheBoundedSumAndKeepsTheWholeSumInTheWorkingCopy) {
  const AwardCase& c = GetParam();
  PlayerPrefs::SetInt("CurXP", c.savedXP);
  PlayerPrefs::SetInt("CareerXP", c.savedXP);
  // A cap of 0 stands for one that was never set.
  XpManager::xpCap = c.cap;

  XpManager::CalculateNewXP(c.amount, c.multiplier);
  XpManager::CalculateCareerXP(c.amount, c.multiplier);

  EXPECT_EQ(Int("CurXP"), c.storedXP);
  EXPECT_EQ(XpManager::curXP, c.workingXP);
  EXPECT_EQ(Int("CareerXP"), c.workingXP);  // career XP has no bound
  EXPECT_EQ(XpManager::careerTotalXP, c.workingXP);
}

// For example, 10 + 25 * 2 = 60 is stored whole, while 800 + 100 = 900 is stored as 850 and stays
// 900 in the working copy. 100000 * 100000 already overflows 32 bits before anything is added, and
// 30 - 50 stops at 0. Case names become part of the test names, so they may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Awards, XpAwardTest,
    ::testing::Values(AwardCase{"AmountTimesMultiplier", 10, 25, 2, 850, 60, 60},
                      AwardCase{"MultiplierZeroChangesNothing", 40, 25, 0, 850, 40, 40},
                      AwardCase{"BoundedByTheCap", 800, 100, 1, 850, 850, 900},
                      AwardCase{"ExactlyAtTheCap", 750, 100, 1, 850, 850, 850},
                      // A cap nobody set yet would throw the award away; the table's total stands in.
                      AwardCase{"UnsetCapFallsBackToTheTableTotal", 0, 120, 1, 0, 120, 120},
                      AwardCase{"UnsetCapStillBoundsByTheTableTotal", 800, 100, 1, 0, 850, 900},
                      // Sums that do not fit a saved int stop at the largest one instead of wrapping.
                      AwardCase{"ProductTooLargeSaturates", 5, 100000, 100000, kMax, kMax, kMax},
                      AwardCase{"SumTooLargeSaturates", kMax - 5, 10, 1, kMax, kMax, kMax},
                      AwardCase{"NegativeAwardStopsAtNothing", 30, -50, 1, 850, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An award of nothing still creates both keys, so code that tests for their presence finds them
// after any award.
TEST_F(XpManagerTest, ZeroMultiplierStillWritesBothKeys) {
  XpManager::xpCap = 850;
  XpManager::CalculateNewXP(25, 0);
  XpManager::CalculateCareerXP(25, 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("CurXP"));
  EXPECT_TRUE(PlayerPrefs::HasKey("CareerXP"));
  EXPECT_EQ(Int("CurXP"), 0);
}

// ----- target step and promotion ----------------------------------------------------------------

TEST_F(XpManagerTest, ReachingTheTargetExactlyPromotesWithNothingCarried) {
  // Reaching the target counts as well as passing it: 100 - 100 leaves nothing to carry.
  Saved(1, 100);
  XpManager::RefeshRanks();
  XpManager::CalculateTargetXP(100);
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_EQ(Int("CurXP"), 0);
  EXPECT_EQ(Int("CarriedXP"), 0);
}

TEST_F(XpManagerTest, NoXpMeansTheFullTargetIsRequiredAndNoPrestigeTest) {
  Saved(3, 0);
  // With no XP and a cap of 0, a bare comparison of the two would hold; the absent CanPrestige key
  // shows that the test is skipped altogether.
  XpManager::xpCap = 0;
  XpManager::CalculateTargetXP(500);
  EXPECT_EQ(Int("RequiredXP"), 500);
  EXPECT_EQ(XpManager::requiredXP, 500);
  EXPECT_FALSE(PlayerPrefs::HasKey("CanPrestige"));
  EXPECT_EQ(Int("Rank"), 3);
}

// 400 - 100 leaves 300, which already covers rank 2's target of 250, yet the second promotion
// waits for the next call. That leaves 50, short of 500 by 450, so the third call changes no rank.
// A caller must repeat the step with each new target.
TEST_F(XpManagerTest, LargeSurplusClimbsOneRankPerCall) {
  Saved(1, 400);
  XpManager::RefeshRanks();
  XpManager::CalculateTargetXP(100);
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_EQ(Int("CurXP"), 300);
  XpManager::CalculateTargetXP(250);
  EXPECT_EQ(Int("Rank"), 3);
  EXPECT_EQ(Int("CurXP"), 50);
  XpManager::CalculateTargetXP(500);
  EXPECT_EQ(Int("Rank"), 3);
  EXPECT_EQ(Int("CurXP"), 50);
  EXPECT_EQ(Int("RequiredXP"), 450);
}

TEST_F(XpManagerTest, AtTheTopRankXpIsPinnedAndTheSurplusLost) {
  Saved(3, 480);
  PlayerPrefs::SetInt("CarriedXP", 7);
  XpManager::RefeshRanks();
  XpManager::xpCap = 850;
  XpManager::CalculateNewXP(50, 1);
  // The award is bounded by the cap of 850, not by the rank's target, so 480 + 50 may stand above
  // 500 until the target step runs.
  EXPECT_EQ(Int("CurXP"), 530);

  XpManager::CalculateTargetXP(500);
  // The 30 above the target are dropped and not carried: CarriedXP keeps its earlier 7.
  EXPECT_EQ(Int("CurXP"), 500);
  EXPECT_EQ(Int("Rank"), 3);
  EXPECT_EQ(Int("CarriedXP"), 7);
  EXPECT_EQ(XpManager::showNewRank, 0);
}

// The working ranks start at 1 and 2 in a new process; the menu's XP screen runs the target step
// before any battle has loaded them. Promoting from those would drop a rank-5 player to rank 2.
TEST_F(XpManagerTest, PromotionStartsFromTheSavedRankNotTheProgramStartCopy) {
  // Eight lines make 7 the top rank, which leaves a rank 5 player room to rise.
  WriteResource("XPData/XPData.txt", "0\n100\n100\n100\n100\n100\n100\n500\n");
  PlayerPrefs::SetInt("Rank", 5);
  PlayerPrefs::SetInt("NextRank", 6);
  PlayerPrefs::SetInt("CurXP", 130);
  PlayerPrefs::SetInt("MaxXpLevel", 500);
  // RefeshRanks is deliberately not called; the working rank must still be 1 here, or the test
  // could not tell which copy the promotion starts from.
  ASSERT_EQ(XpManager::curRank, 1);

  XpManager::CalculateTargetXP(100);
  EXPECT_EQ(Int("Rank"), 6);
  EXPECT_EQ(Int("NextRank"), 7);
  EXPECT_EQ(XpManager::curRank, 6);
  EXPECT_EQ(Int("CurXP"), 30);
}

struct TopGuardCase {
  const char* name;
  int32_t savedRank;
  int32_t target;  // what a caller with a wrong lookup passes
};
void PrintTo(const TopGuardCase& c, std::ostream* os) { *os << c.name; }

class XpTopRankGuardTest : public testing::XpFixture, public ::testing::WithParamInterface<TopGuardCase> {};

// A target below the top target normally means "not at the top yet"; a caller that looked up the
// wrong line, or a saved rank from a longer table, must still not push the rank past the table.
TEST_P(XpTopRankGuardTest, NeverPromotesPastTheTopRank) {
  const TopGuardCase& c = GetParam();
  // 300 XP covers both targets used, 100 and 0, and both lie below the top target of 500, so only
  // a check of the rank itself can stop the promotion.
  Saved(c.savedRank, 300);
  XpManager::CalculateTargetXP(c.target);
  EXPECT_EQ(Int("Rank"), c.savedRank);
  EXPECT_EQ(XpManager::showNewRank, 0);
  EXPECT_TRUE(Log::Contains("no promotion past rank " + std::to_string(c.savedRank)));
}

INSTANTIATE_TEST_SUITE_P(Guard, XpTopRankGuardTest,
                         ::testing::Values(TopGuardCase{"AtTheTopWithAWrongTarget", 3, 100},
                                           TopGuardCase{"PastTheTableWithANoTarget", 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys are set by hand because Saved would also write MaxXpLevel. Read as 0, the missing key
// would make a target of 100 look like the top one and block the promotion.
TEST_F(XpManagerTest, MissingTopTargetKeyIsTakenFromTheTable) {
  PlayerPrefs::SetInt("Rank", 1);
  PlayerPrefs::SetInt("CurXP", 120);
  XpManager::CalculateTargetXP(100);
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_EQ(Int("CurXP"), 20);
}

// One unreadable line spoils the whole table. The 300 XP would satisfy the target of 0, so the
// rank holds only because the step refuses to promote without a table.
TEST_F(XpManagerTest, WithoutAUsableXpTableXpIsKeptAndNobodyPromoted) {
  WriteResource("XPData/XPData.txt", "0\n100\nlots\n500\n");
  Saved(1, 300);
  XpManager::CalculateTargetXP(0);
  EXPECT_EQ(Int("CurXP"), 300);
  EXPECT_EQ(Int("Rank"), 1);
  EXPECT_TRUE(Log::Contains("XP table \"XPData/XPData\" is unusable"));
}

// ----- prestige offer ---------------------------------------------------------------------------

struct OfferCase {
  const char* name;
  int32_t rank, savedXP, cap;
  bool offered;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class XpPrestigeOfferTest : public testing::XpFixture, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(XpPrestigeOfferTest, OfferedOnlyAtTheTopWithXpPinnedAndAtLeastTheCap) {
  const OfferCase& c = GetParam();
  Saved(c.rank, c.savedXP);
  XpManager::xpCap = c.cap;
  // The cases use only ranks 3 and 1, whose targets are 500 and 100.
  XpManager::CalculateTargetXP(c.rank == 3 ? 500 : 100);
  // A missing key reads as 0, so this accepts an offer that was never written.
  EXPECT_EQ(Int("CanPrestige"), c.offered ? 1 : 0);
}

// The cap decides between the first two cases: 500 XP at the top is enough for a cap of 500 but
// not for 850. At rank 1, 900 XP meets its cap too, yet it leads to a promotion and no offer.
INSTANTIATE_TEST_SUITE_P(Offers, XpPrestigeOfferTest,
                         ::testing::Values(OfferCase{"PinnedAtTopAndScreenSawIt", 3, 500, 500, true},
                                           OfferCase{"PinnedAtTopBelowTheBattleCap", 3, 500, 850, false},
                                           OfferCase{"BelowTheTopTarget", 3, 499, 0, false},
                                           // A pending surplus at rank 1 is not the top rank.
                                           OfferCase{"LargeSurplusAtRankOne", 1, 900, 900, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// 10 XP is far below the target, but the target step leaves an open offer alone.
// CalculateNewPrestige and IntializeXPData are the ones that set it back to 0.
TEST_F(XpManagerTest, PrestigeOfferIsNeverWithdrawnByTheRules) {
  Saved(3, 10);
  PlayerPrefs::SetInt("CanPrestige", 1);
  XpManager::CalculateTargetXP(500);
  EXPECT_EQ(Int("CanPrestige"), 1);
}

// A rank whose target already reaches the top target ends promotions there; prestige must still
// open, or the player would be stuck at that rank for good.
TEST_F(XpManagerTest, PrestigeOpensWhereAFlatTableEndsPromotions) {
  // Rank 2's target of 500 is above the top rank's 300, so rank 2 already counts as the end
  // although the table has a rank 3.
  WriteResource("XPData/XPData.txt", "0\n100\n500\n300\n");
  Saved(2, 500);
  PlayerPrefs::SetInt("MaxXpLevel", 300);
  XpManager::xpCap = 500;
  XpManager::CalculateTargetXP(500);
  EXPECT_EQ(Int("Rank"), 2);
  EXPECT_EQ(Int("CanPrestige"), 1);
}

// ----- prestige and initialisation --------------------------------------------------------------

TEST_F(XpManagerTest, PrestigeRestartsAtRankOneWithPrestigeBadges) {
  XpManager::IntializeXPData();
  // The keys are given values unlike a fresh start, so that each one the prestige step resets, or
  // leaves alone, can be told apart.
  Saved(3, 500);
  PlayerPrefs::SetInt("CareerXP", 850);
  PlayerPrefs::SetInt("CanPrestige", 1);
  PlayerPrefs::SetInt("CarriedXP", 12);
  PlayerPrefs::SetInt("RequiredXP", 0);
  int rewardResets = 0;
  XpManager::resetActiveRewards = [&] { ++rewardResets; };

  XpManager::CalculateNewPrestige();

  EXPECT_EQ(Int("CurPrestigeLvl"), 1);
  EXPECT_EQ(XpManager::prestigeLvl, 1);
  EXPECT_EQ(Str("RankIconPath"), "Ranks/Prestiges");
  EXPECT_EQ(Int("CurXP"), 0);
  EXPECT_EQ(Int("Rank"), 1);
  EXPECT_EQ(Int("NextRank"), 2);
  EXPECT_EQ(Int("InPrestigeMode"), 1);
  EXPECT_EQ(Int("CanPrestige"), 0);
  EXPECT_EQ(Str("RankTitle"), "Rookie");
  EXPECT_EQ(Str("NextRankTitle"), "Gunner");
  EXPECT_EQ(Int("CareerXP"), 0);
  EXPECT_EQ(XpManager::curRank, 1);
  EXPECT_EQ(XpManager::nextRank, 2);
  // One entry for each line of the title file, including the one for rank 0.
  EXPECT_EQ(XpManager::rankLadder.size(), 5u);
  // Left for the prestige screen, which reopens the rewards itself.
  EXPECT_EQ(Int("CarriedXP"), 12);
  EXPECT_EQ(Int("RequiredXP"), 0);
  EXPECT_EQ(rewardResets, 0);

  // CanPrestige is 0 by now and the level still rises, so checking the offer is up to the caller.
  XpManager::CalculateNewPrestige();
  EXPECT_EQ(Int("CurPrestigeLvl"), 2);
}

TEST_F(XpManagerTest, InitialisationWritesAFreshStartAndReopensRewards) {
  // Counts calls to the reward hook: initialisation runs it once, whereas CalculateNewPrestige
  // does not run it.
  int rewardResets = 0;
  XpManager::resetActiveRewards = [&] { ++rewardResets; };
  XpManager::IntializeXPData();

  EXPECT_EQ(XpManager::xpIsIntialized, 1);
  EXPECT_EQ(Int("XPIntialized"), 1);
  EXPECT_EQ(Int("Rank"), 1);
  EXPECT_EQ(Int("NextRank"), 2);
  EXPECT_EQ(Str("RankTitle"), "Rookie");
  EXPECT_EQ(Str("NextRankTitle"), "Gunner");
  EXPECT_EQ(Int("CurXP"), 0);
  EXPECT_EQ(Int("InPrestigeMode"), 0);
  EXPECT_EQ(Int("CurPrestigeLvl"), 0);
  EXPECT_EQ(Str("RankIconPath"), "Ranks");
  EXPECT_EQ(Int("CanPrestige"), 0);
  EXPECT_EQ(Int("CareerXP"), 0);
  EXPECT_EQ(Int("CarriedXP"), 0);
  EXPECT_EQ(Int("NextPrestigeBadge"), 1);
  EXPECT_EQ(rewardResets, 1);
}

TEST_F(XpManagerTest, SecondInitialisationUndoesPrestige) {
  XpManager::IntializeXPData();
  XpManager::CalculateNewPrestige();
  ASSERT_EQ(Int("CurPrestigeLvl"), 1);
  int rewardResets = 0;
  // Installed after the prestige step, so the count covers the second initialisation alone.
  XpManager::resetActiveRewards = [&] { ++rewardResets; };

  XpManager::IntializeXPData();
  EXPECT_EQ(Int("CurPrestigeLvl"), 0);
  EXPECT_EQ(Int("InPrestigeMode"), 0);
  EXPECT_EQ(Str("RankIconPath"), "Ranks");
  EXPECT_EQ(rewardResets, 1);
}

// Titles are not needed for the rest: without the file the XP keys are still written, and only the
// titles stay empty.
TEST_F(XpManagerTest, MissingOrShortTitleTableLeavesEmptyTitlesAndSaysSo) {
  RemoveResource("RankData/RankData.txt");
  XpManager::IntializeXPData();
  EXPECT_EQ(Str("RankTitle"), "");
  EXPECT_EQ(Int("CurXP"), 0);
  EXPECT_TRUE(Log::Contains("rank-title table \"RankData/RankData\" is missing"));

  // Titles are looked up by rank, so two lines reach only as far as rank 1. The new file is picked
  // up without a ResetGameClassState, unlike a changed XP table.
  WriteResource("RankData/RankData.txt", "None\nRookie\n");
  XpManager::CalculateNewPrestige();
  EXPECT_EQ(Str("RankTitle"), "Rookie");
  EXPECT_EQ(Str("NextRankTitle"), "");
  EXPECT_TRUE(Log::Contains("has no title for rank 2"));
  EXPECT_EQ(Int("CareerXP"), 0);
}

// ----- readers, options, reset ------------------------------------------------------------------

TEST_F(XpManagerTest, ReadersCopyTheSavedStateIntoTheWorkingFields) {
  PlayerPrefs::SetInt("InPrestigeMode", 1);
  PlayerPrefs::SetInt("Rank", 2);
  PlayerPrefs::SetInt("NextRank", 3);
  PlayerPrefs::SetString("RankIconPath", "Ranks/Prestiges");

  // GetRankIndex fills its own pair of rank fields, separate from the pair that RefeshRanks loads,
  // so a change of rank in the store needs both calls to show in all four.
  XpManager::GetRankIndex();
  XpManager::RefeshRanks();
  XpManager::RankIconPath();
  EXPECT_EQ(XpManager::inPrestigeMode, 1);
  EXPECT_EQ(XpManager::rankIndex, 2);
  EXPECT_EQ(XpManager::nextRankIndex, 3);
  EXPECT_EQ(XpManager::curRank, 2);
  EXPECT_EQ(XpManager::nextRank, 3);
  EXPECT_EQ(XpManager::rankIconPath, "Ranks/Prestiges");

  // A missing path must replace the earlier one with an empty string, not leave the old value in
  // place.
  PlayerPrefs::DeleteKey("RankIconPath");
  XpManager::RankIconPath();
  EXPECT_EQ(XpManager::rankIconPath, "");
}

TEST_F(XpManagerTest, OptionsStayOnUntilTheProcessStateIsReset) {
  XpManager::DisplayRequiredXP();
  XpManager::UsePrestigeMode();
  XpManager::UseRankBadges();
  XpManager::UseRewardSystem();
  XpManager::UseRankAnimations();
  // Called a second time to show that it switches the option on and does not toggle it.
  XpManager::DisplayRequiredXP();
  EXPECT_TRUE(XpManager::showRequiredXP && XpManager::usingPrestigeMode && XpManager::usingRankBadges &&
              XpManager::usingRewardSystem && XpManager::usingRankAnimations);

  // Values other than the starting ones, so the checks after the reset cannot pass by chance.
  XpManager::curRank = 9;
  XpManager::xpCap = 5;
  XpManager::showNewRank = 1;
  XpManager::resetActiveRewards = [] {};
  ResetGameClassState();
  EXPECT_FALSE(XpManager::showRequiredXP || XpManager::usingPrestigeMode || XpManager::usingRankBadges ||
               XpManager::usingRewardSystem || XpManager::usingRankAnimations);
  EXPECT_EQ(XpManager::curRank, 1);
  EXPECT_EQ(XpManager::nextRank, 2);
  EXPECT_EQ(XpManager::xpCap, 0);
  EXPECT_EQ(XpManager::showNewRank, 0);
  EXPECT_FALSE(XpManager::resetActiveRewards);
}

TEST_F(XpManagerTest, ResetRereadsTheXpTable) {
  // This first use loads the table and keeps it, which is why the file written next has no effect
  // until the reset. The top rank is the number of lines less one: 3 for four lines, 1 for two.
  EXPECT_EQ(XpManager::Table().MaxLevel(), 3);
  WriteResource("XPData/XPData.txt", "0\n100\n");
  EXPECT_EQ(XpManager::Table().MaxLevel(), 3);  // read once per process
  ResetGameClassState();
  EXPECT_EQ(XpManager::Table().MaxLevel(), 1);
}

}  // namespace
}  // namespace tf
