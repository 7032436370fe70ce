// The autoplay bot's campaign log: tries, wins and losses in a row per level, and the summary that
// ends the run's log with the saved coins, XP, rank and tanks.
#include "app/CampaignLog.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/progression/XpManager.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using CampaignLogTest = testing::EngineFixture;

TEST_F(CampaignLogTest, CountsTriesWinsAndLossesInARow) {
  CampaignLog log;
  log.Result(3, false, 0, true);
  log.Result(3, false, 0, true);
  EXPECT_EQ(log.level(3).lossesInARow, 2);
  log.Result(3, true, 150, true);
  log.Result(4, false, 0, true);
  EXPECT_EQ(log.level(3).tries, 3);
  EXPECT_EQ(log.level(3).wins, 1);
  EXPECT_EQ(log.level(3).firstWinOnTry, 3);
  EXPECT_EQ(log.level(3).lossesInARow, 0);
  EXPECT_EQ(log.level(4).lossesInARow, 1);
  EXPECT_EQ(log.highestWon(), 3);
  EXPECT_EQ(log.battles(), 4);
  EXPECT_EQ(log.storeMismatches(), 0);
  log.Result(4, true, 175, false);
  EXPECT_EQ(log.storeMismatches(), 1);
  // A level number out of range is counted apart, never written past the table.
  log.Result(99, true, 0, true);
  EXPECT_EQ(log.level(99).tries, 1);
  EXPECT_EQ(log.level(20).tries, 0);
}

TEST_F(CampaignLogTest, SummaryShowsLevelsCoinsXpRankAndTanks) {
  PlayerPrefs::SetInt(GameData::totalMoney, 725);
  PlayerPrefs::SetInt(XpManager::Keys::CareerXP, 340);
  PlayerPrefs::SetInt(XpManager::Keys::Rank, 3);
  PlayerPrefs::SetString(XpManager::Keys::RankTitle, "Corporal");
  PlayerPrefs::SetString("car0", "unlocked");
  PlayerPrefs::SetString("car2", "unlocked");
  CampaignLog log;
  log.Result(1, true, 100, true);
  log.Result(2, false, 0, true);
  log.Result(2, true, 125, true);
  log.TankBought(3, 1000);
  std::ostringstream out;
  log.PrintSummary(out, 250.4);
  const std::string text = out.str();
  for (const char* line :
       {"3 battles in 250 s of game time", "level  2:  2 tries,  1 won (first on try 2)",
        "levels won: 2, highest 2; lost: 2x1", "coins: 725 (result pages paid 225, 1 tanks bought for 1000)",
        "XP: career 340, rank 3 \"Corporal\"", "tanks owned: 1 3",
        "store checks: 3 held what the result page paid, 0 did not"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  }
}

}  // namespace
}  // namespace tf
