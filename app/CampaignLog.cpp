/*
 * Keeps running totals of the battles played and prints them as a short report. Result and
 * TankBought only add to counters in memory, while PrintSummary sets these beside values read from
 * PlayerPrefs at that moment. Levels count from 1; a result for a number outside the range still
 * enters the battle and coin totals but gets no line of its own in the report.
 */
#include "app/CampaignLog.h"

#include <iomanip>
#include <sstream>

#include "game/progression/XpManager.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {
namespace {

// Out of range goes to 0, not to the nearest end: 20 stays 20, but 21 and -3 both give 0, so the
// result is always a valid index into levels_.
int Clamped(int number) { return number >= 1 && number <= CampaignLog::kLevels ? number : 0; }

// The stored keys count tanks from 0 and the report from 1: index 4 prints as 5.
std::string TanksOwned() {
  std::string owned;
  for (int index = 0; index < 15; ++index) {
    if (PlayerPrefs::GetString(std::string(GameData::car) + std::to_string(index)) != "unlocked") continue;
    owned += (owned.empty() ? "" : " ") + std::to_string(index + 1);
  }
  return owned.empty() ? "none" : owned;
}

}  // namespace

void CampaignLog::Result(int level, bool won, int paid, bool storeHeldIt) {
  Level& entry = levels_[static_cast<size_t>(Clamped(level))];
  ++battles_;
  ++entry.tries;
  coinsPaid_ += paid;
  if (!storeHeldIt) ++storeMismatches_;
  if (won) {
    ++entry.wins;
    entry.lossesInARow = 0;
    // tries already includes this battle, so two losses and then a win record 3.
    if (entry.firstWinOnTry == 0) entry.firstWinOnTry = entry.tries;
    if (level > highestWon_) highestWon_ = level;
  } else {
    ++entry.lossesInARow;
  }
}

void CampaignLog::TankBought(int /*number*/, int price) {
  ++tanksBought_;
  coinsSpent_ += price;
}

const CampaignLog::Level& CampaignLog::level(int number) const { return levels_[static_cast<size_t>(Clamped(number))]; }

void CampaignLog::PrintSummary(std::ostream& out, double gameSeconds) const {
  out << "===== autoplay summary: " << battles_ << " battles in " << static_cast<long long>(gameSeconds)
      << " s of game time =====\n";
  int won = 0;
  std::ostringstream lost;
  for (int n = 1; n <= kLevels; ++n) {
    const Level& entry = levels_[static_cast<size_t>(n)];
    if (entry.tries == 0) continue;
    won += entry.wins > 0 ? 1 : 0;
    out << "  level " << std::setw(2) << n << ": " << std::setw(2) << entry.tries << " tries, " << std::setw(2)
        << entry.wins << " won";
    if (entry.firstWinOnTry > 0) out << " (first on try " << entry.firstWinOnTry << ")";
    out << "\n";
    // Four tries with one win on level 7 add " 7x3"; the leading space parts it from "lost:" or
    // the entry before.
    if (entry.tries > entry.wins) lost << " " << n << "x" << entry.tries - entry.wins;
  }
  out << "levels won: " << won << ", highest " << highestWon_
      << "; lost:" << (lost.str().empty() ? " none" : lost.str()) << "\n";
  out << "coins: " << PlayerPrefs::GetInt(GameData::totalMoney) << " (result pages paid " << coinsPaid_ << ", "
      << tanksBought_ << " tanks bought for " << coinsSpent_ << ")\n";
  out << "XP: career " << PlayerPrefs::GetInt(XpManager::Keys::CareerXP) << ", rank "
      << PlayerPrefs::GetInt(XpManager::Keys::Rank) << " \"" << PlayerPrefs::GetString(XpManager::Keys::RankTitle)
      << "\"\n";
  out << "tanks owned: " << TanksOwned() << "\n";
  out << "store checks: " << battles_ - storeMismatches_ << " held what the result page paid, " << storeMismatches_
      << " did not\n";
}

}  // namespace tf
