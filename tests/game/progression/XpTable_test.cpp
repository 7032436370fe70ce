/*
 * Checks the text tables and pictures behind the ranks, first with small made-up data and then
 * with the data the game ships. The parsing tests hand text straight to Parse and compare the
 * lines and the values derived from them; unusable text must give an empty table and a log line.
 * Lookups of titles and badges fail softly, with an empty string or a null picture, and the log
 * tells which one was missing. Because the log is part of the expected result, tests that look for
 * a line clear it or start from a reset state. The last group ties the shipped tables together, so
 * that every rank has a target, a title and a badge.
 */
#include "game/progression/XpTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/progression/RankBadge.h"
#include "game/progression/RankTitles.h"
#include "game/progression/XpFixture.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "runtime/core/ProcessState.h"

namespace tf {
namespace {

TEST(XpTableTest, DerivedValuesOfASmallTable) {
  XpTable table = XpTable::Parse("0\n100\n250\n500", "test");
  EXPECT_EQ(table.lines(), (std::vector<int32_t>{0, 100, 250, 500}));
  EXPECT_EQ(table.MaxLevel(), 3);
  EXPECT_EQ(table.MaxTotalLevel(), 4);
  EXPECT_EQ(table.MaxXpLevel(), 500);
  EXPECT_EQ(table.MaxTotalXP(), 850);
  EXPECT_EQ(table.Target(1), 100);
  EXPECT_EQ(table.Target(3), 500);
  // Target is strict and has no value outside ranks 1 to 3. TargetOfRank brings the rank into that
  // range instead, so 9 is read as 3 and gives 500, and 0 is read as 1 and gives 100.
  EXPECT_EQ(table.Target(0), std::nullopt);
  EXPECT_EQ(table.Target(4), std::nullopt);
  EXPECT_EQ(table.TargetOfRank(9), 500);
  EXPECT_EQ(table.TargetOfRank(0), 100);
  EXPECT_EQ(table.TargetOfRank(2), 250);
}

struct TextCase {
  const char* name;
  const char* text;
  int32_t maxLevel;  // 0: refused
  int32_t total;
};
// GoogleTest finds this function by its name and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class XpTableTextTest : public ::testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override { Log::Clear(); }
};

// One bad line refuses the whole table: nothing read before it is kept, so the top rank and the
// total are both 0.
TEST_P(XpTableTextTest, ReadsWellFormedTablesAndRefusesTheRestWithALogLine) {
  const TextCase& c = GetParam();
  XpTable table = XpTable::Parse(c.text, "XPData/XPData");
  EXPECT_EQ(table.MaxLevel(), c.maxLevel);
  EXPECT_EQ(table.MaxTotalXP(), c.total);
  EXPECT_EQ(table.empty(), c.maxLevel == 0);
  // The log line must appear for a refused table and must be absent for a good one, so this checks
  // both directions.
  EXPECT_EQ(Log::Contains("XP table \"XPData/XPData\" is unusable"), c.maxLevel == 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, XpTableTextTest,
                         ::testing::Values(TextCase{"NoFinalLineFeed", "0\n100\n250", 2, 350},
                                           TextCase{"FinalLineFeedEndsTheLastLine", "0\n100\n250\n", 2, 350},
                                           TextCase{"CarriageReturnsAndSpaces", "0\r\n 100 \r\n250\r\n", 2, 350},
                                           TextCase{"LineZeroCountsInTheTotal", "40\n100\n", 1, 140},
                                           TextCase{"EmptyLineInside", "0\n100\n\n250\n", 0, 0},
                                           TextCase{"TwoFinalLineFeeds", "0\n100\n250\n\n", 0, 0},
                                           TextCase{"NotANumber", "0\n100\nten\n", 0, 0},
                                           TextCase{"TrailingGarbage", "0\n100xp\n", 0, 0},
                                           TextCase{"Fraction", "0\n100.5\n", 0, 0},
                                           TextCase{"Negative", "0\n-100\n", 0, 0},
                                           TextCase{"OnlyLineZero", "0\n", 0, 0}, TextCase{"Empty", "", 0, 0},
                                           TextCase{"TooLargeForALine", "0\n99999999999\n", 0, 0},
                                           TextCase{"TotalTooLarge", "0\n2000000000\n2000000000\n", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing resource gives the same empty table as bad text. With no rank to fall back on,
// TargetOfRank returns 0 where a filled table would return its nearest target.
TEST(XpTableTest, MissingResourceIsEmptyAndLogged) {
  Log::Clear();
  XpTable table = XpTable::Load("XPData/NoSuchTable");
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.MaxXpLevel(), 0);
  EXPECT_EQ(table.TargetOfRank(1), 0);
  EXPECT_TRUE(Log::Contains("XP table \"XPData/NoSuchTable\" is unusable (the resource is missing)"));
}

TEST(XpRankTitlesTest, TitlesByRankAndAnEmptyTitleForALineThatIsNotThere) {
  Log::Clear();
  RankTitles titles = RankTitles::Parse("None\r\nRookie\r\nGunner\r\n", "RankData/RankData");
  EXPECT_EQ(titles.lines(), (std::vector<std::string>{"None", "Rookie", "Gunner"}));
  EXPECT_EQ(titles.Title(1), "Rookie");
  EXPECT_EQ(titles.Title(2), "Gunner");
  // This has to stand before the two lookups that fail, since the log is not cleared again in
  // between.
  EXPECT_FALSE(Log::Contains("has no title"));
  EXPECT_EQ(titles.Title(3), "");
  EXPECT_EQ(titles.Title(-1), "");
  EXPECT_TRUE(Log::Contains("rank-title table \"RankData/RankData\" has no title for rank 3"));
}

// ----- badges -----------------------------------------------------------------------------------

using XpRankBadgeTest = testing::XpFixture;

// The empty folder stands for a store that holds no folder yet, and it must lead to the ordinary
// rank badges.
TEST_F(XpRankBadgeTest, PathIsFolderSlashNumberAndAnEmptyFolderMeansRanks) {
  EXPECT_EQ(RankBadge::Path("Ranks", 3), "Ranks/3");
  EXPECT_EQ(RankBadge::Path("Ranks/Prestiges", 12), "Ranks/Prestiges/12");
  EXPECT_EQ(RankBadge::Path("", 1), "Ranks/1");
}

// Picture 1 does not exist and picture 2 exists but cannot be decoded. Callers get null for both,
// with the same wording in the log.
TEST_F(XpRankBadgeTest, MissingOrBrokenPictureIsNullAndLogged) {
  WriteResource("Ranks/2.png", "this is not a picture");
  EXPECT_EQ(RankBadge::Load("Ranks", 1), nullptr);
  EXPECT_TRUE(Log::Contains("badge picture \"Ranks/1\" is missing or unreadable"));
  EXPECT_EQ(RankBadge::Load("Ranks", 2), nullptr);
  EXPECT_TRUE(Log::Contains("badge picture \"Ranks/2\" is missing or unreadable"));
}

// ----- the packaged tables and pictures ---------------------------------------------------------

class XpPackagedDataTest : public ::testing::Test {
 protected:
  // The reset on both sides keeps tables and log lines of other tests out of this one, and this
  // one's out of theirs.
  void SetUp() override { ResetProcessState(); }
  void TearDown() override { ResetProcessState(); }
};

TEST_F(XpPackagedDataTest, XpTableRisesToItsTopTarget) {
  XpTable table = XpTable::Load();
  ASSERT_FALSE(table.empty());
  // With fewer than two ranks the loop below would compare nothing and pass without having checked
  // anything.
  ASSERT_GE(table.MaxLevel(), 2);
  // Promotions stop at the first rank whose target reaches the top target, so every rank below the
  // top must stay under it for the whole ladder to be climbable.
  for (int32_t rank = 1; rank < table.MaxLevel(); ++rank) {
    // Both targets can be dereferenced because rank and rank + 1 stay within 1 to MaxLevel, the
    // range in which Target has a value.
    EXPECT_GT(*table.Target(rank), 0) << "rank " << rank;
    EXPECT_LT(*table.Target(rank), *table.Target(rank + 1)) << "rank " << rank;
  }
  EXPECT_FALSE(Log::Contains("unusable"));
}

TEST_F(XpPackagedDataTest, EveryRankHasATitleAndTheTopRankANextTitle) {
  XpTable table = XpTable::Load();
  RankTitles titles = RankTitles::Load();
  ASSERT_GE(titles.lines().size(), static_cast<size_t>(table.MaxLevel()) + 2);
  for (int32_t rank = 1; rank <= table.MaxLevel() + 1; ++rank) EXPECT_NE(titles.Title(rank), "") << rank;
}

TEST_F(XpPackagedDataTest, EveryRankAndTenPrestigeLevelsHaveABadge) {
  XpTable table = XpTable::Load();
  for (int32_t rank = 1; rank <= table.MaxLevel(); ++rank) {
    auto picture = RankBadge::Load(RankBadge::kRankFolder, rank);
    ASSERT_NE(picture, nullptr) << rank;
    EXPECT_EQ(picture->width, 64);
  }
  // Ten is also the prestige level at which the XP screen stops offering prestige, so raising that
  // cap calls for more pictures here.
  for (int32_t level = 1; level <= 10; ++level) EXPECT_NE(RankBadge::Load(RankBadge::kPrestigeFolder, level), nullptr);
  EXPECT_FALSE(Log::Contains("badge picture"));
}

}  // namespace
}  // namespace tf
