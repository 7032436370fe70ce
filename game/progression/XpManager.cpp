#include "game/progression/XpManager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "game/GameClassState.h"
#include "game/progression/RankBadge.h"
#include "game/progression/RankTitles.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace tf {

int32_t XpManager::xpIsIntialized = ClassWide(xpIsIntialized);
int32_t XpManager::targetXP = ClassWide(targetXP);
int32_t XpManager::curXP = ClassWide(curXP);
int32_t XpManager::careerTotalXP = ClassWide(careerTotalXP);
int32_t XpManager::requiredXP = ClassWide(requiredXP);
int32_t XpManager::xpMultiplier = ClassWide(xpMultiplier);
int32_t XpManager::aquiredXP = ClassWide(aquiredXP);
int32_t XpManager::xpCap = ClassWide(xpCap);
int32_t XpManager::curRank = ClassWide(curRank, 1);
int32_t XpManager::nextRank = ClassWide(nextRank, 2);
int32_t XpManager::rankIndex = ClassWide(rankIndex);
int32_t XpManager::nextRankIndex = ClassWide(nextRankIndex);
float XpManager::xpBarValue = ClassWide(xpBarValue);
int32_t XpManager::showNewRank = ClassWide(showNewRank);
int32_t XpManager::catchedXP = ClassWide(catchedXP);
int32_t XpManager::carriedXP = ClassWide(carriedXP);
bool XpManager::showRequiredXP = ClassWide(showRequiredXP);
bool XpManager::usingPrestigeMode = ClassWide(usingPrestigeMode);
bool XpManager::usingRewardSystem = ClassWide(usingRewardSystem);
bool XpManager::usingRankBadges = ClassWide(usingRankBadges);
bool XpManager::usingRankAnimations = ClassWide(usingRankAnimations);
int32_t XpManager::inPrestigeMode = ClassWide(inPrestigeMode);
int32_t XpManager::prestigeLvl = ClassWide(prestigeLvl);
std::string XpManager::rankIconPath = ClassWide(rankIconPath);
std::string XpManager::rankData = ClassWide(rankData);
std::vector<std::string> XpManager::rankLadder = ClassWide(rankLadder);
std::function<void()> XpManager::resetActiveRewards = ClassWide(resetActiveRewards);
std::optional<XpTable> XpManager::table_ = ClassWide(table_);

namespace {

using Keys = XpManager::Keys;

int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Saved XP never wraps round or drops below nothing, however large or odd an award is.
int32_t SavedAmount(int64_t value) { return std::max<int32_t>(Clamp32(value), 0); }

int32_t AddAward(const char* key, int32_t aquiredXP, int32_t xpMultiplier) {
  int64_t award = static_cast<int64_t>(aquiredXP) * xpMultiplier;
  return SavedAmount(PlayerPrefs::GetInt(key) + award);
}

// The bound on saved XP. Until a caller has set one (a fresh install whose XP screen never ran),
// a bound of 0 would throw every award away, so the XP table's total stands in for it.
int32_t EffectiveCap() {
  if (XpManager::xpCap > 0) return XpManager::xpCap;
  const XpTable& table = XpManager::Table();
  if (!table.empty() && table.MaxTotalXP() > 0) return table.MaxTotalXP();
  return std::numeric_limits<int32_t>::max();
}

// The top target as the XP screens saved it, or straight from the table when nothing was saved
// yet, so that a missing key neither blocks every promotion nor offers prestige at rank 1.
int32_t TopTarget() {
  int32_t saved = PlayerPrefs::GetInt(Keys::MaxXpLevel);
  if (saved > 0) return saved;
  return XpManager::Table().MaxXpLevel();
}

// A saved rank before the XP state was set up reads as rank 1, where every player begins.
int32_t SavedRank() { return std::max<int32_t>(PlayerPrefs::GetInt(Keys::Rank), 1); }

// True when the saved rank is one where promotions end: the top rank, a rank past a table that
// shrank, or a rank whose target already reaches the top target.
bool AtLastRank() {
  const XpTable& table = XpManager::Table();
  if (table.empty()) return false;
  int32_t rank = SavedRank();
  if (rank >= table.MaxLevel()) return true;
  return table.Target(rank).value_or(0) >= table.MaxXpLevel();
}

void StoreTitlesOfFirstRanks() {
  RankTitles titles = RankTitles::Load();
  XpManager::rankData = titles.text();
  XpManager::rankLadder = titles.lines();
  PlayerPrefs::SetString(Keys::RankTitle, titles.Title(1));
  PlayerPrefs::SetString(Keys::NextRankTitle, titles.Title(2));
}

void ReopenRewards() {
  if (XpManager::resetActiveRewards) XpManager::resetActiveRewards();
}

}  // namespace

void XpManager::CalculateNewXP(int32_t aquiredXP, int32_t xpMultiplier) {
  curXP = AddAward(Keys::CurXP, aquiredXP, xpMultiplier);
  PlayerPrefs::SetInt(Keys::CurXP, curXP);
  // The working copy keeps the whole sum; only the saved value is bounded.
  int32_t cap = EffectiveCap();
  if (curXP >= cap) PlayerPrefs::SetInt(Keys::CurXP, cap);
}

void XpManager::CalculateCareerXP(int32_t aquiredXP, int32_t xpMultiplier) {
  careerTotalXP = AddAward(Keys::CareerXP, aquiredXP, xpMultiplier);
  PlayerPrefs::SetInt(Keys::CareerXP, careerTotalXP);
}

void XpManager::CalculateTargetXP(int32_t targetXP) {
  int32_t saved = PlayerPrefs::GetInt(Keys::CurXP);
  curXP = saved;
  xpBarValue = static_cast<float>(targetXP);
  if (saved != 0) {
    requiredXP = Clamp32(static_cast<int64_t>(targetXP) - saved);
    PlayerPrefs::SetInt(Keys::RequiredXP, requiredXP);
    CheckRankProgress();
  } else {
    requiredXP = targetXP;
    PlayerPrefs::SetInt(Keys::RequiredXP, targetXP);
  }
  // Without a usable XP table nobody knows where a rank ends: keep the XP and wait for a fixed table
  // instead of pinning it to a target that may be nothing.
  if (Table().empty() || curXP < targetXP) return;
  catchedXP = targetXP;
  carriedXP = Clamp32(static_cast<int64_t>(curXP) - targetXP);
  curXP = targetXP;
  PlayerPrefs::SetInt(Keys::CurXP, targetXP);
  if (targetXP < TopTarget()) {
    PlayerPrefs::SetInt(Keys::CarriedXP, carriedXP);
    CalculateNewRank();
  }
  // At the top the XP stays pinned and the surplus is dropped.
}

void XpManager::CheckRankProgress() {
  if (curXP >= xpCap && curXP >= TopTarget() && AtLastRank()) PlayerPrefs::SetInt(Keys::CanPrestige, 1);
}

void XpManager::CalculateNewRank() {
  const XpTable& table = Table();
  // Promote from the saved rank, not from a working copy that may still hold the program-start
  // rank 1: the menu's XP screen can promote before any battle has loaded the ranks.
  int32_t from = SavedRank();
  if (table.empty() || from >= table.MaxLevel()) {
    Log::Warning("no promotion past rank " + std::to_string(from) + ": it is the top rank of the XP table");
    return;
  }
  curRank = from + 1;
  nextRank = curRank + 1;
  PlayerPrefs::SetInt(Keys::Rank, curRank);
  PlayerPrefs::SetInt(Keys::NextRank, nextRank);
  showNewRank = 1;
  PlayerPrefs::SetInt(Keys::CurXP, carriedXP);
}

void XpManager::CalculateNewPrestige() {
  prestigeLvl = SavedAmount(static_cast<int64_t>(PlayerPrefs::GetInt(Keys::CurPrestigeLvl)) + 1);
  curXP = 0;
  curRank = 1;
  nextRank = 2;
  PlayerPrefs::SetString(Keys::RankIconPath, RankBadge::kPrestigeFolder);
  PlayerPrefs::SetInt(Keys::CurPrestigeLvl, prestigeLvl);
  PlayerPrefs::SetInt(Keys::CurXP, 0);
  PlayerPrefs::SetInt(Keys::Rank, 1);
  PlayerPrefs::SetInt(Keys::NextRank, 2);
  PlayerPrefs::SetInt(Keys::InPrestigeMode, 1);
  PlayerPrefs::SetInt(Keys::CanPrestige, 0);
  StoreTitlesOfFirstRanks();
  PlayerPrefs::SetInt(Keys::CareerXP, 0);
  // "CarriedXP", "RequiredXP" and the rewards are left alone: the prestige screen reopens the
  // rewards itself right after.
}

void XpManager::GetRankIndex() {
  inPrestigeMode = PlayerPrefs::GetInt(Keys::InPrestigeMode);
  rankIndex = PlayerPrefs::GetInt(Keys::Rank);
  nextRankIndex = PlayerPrefs::GetInt(Keys::NextRank);
}

void XpManager::RefeshRanks() {
  curRank = PlayerPrefs::GetInt(Keys::Rank);
  nextRank = PlayerPrefs::GetInt(Keys::NextRank);
}

void XpManager::RankIconPath() { rankIconPath = PlayerPrefs::GetString(Keys::RankIconPath); }

void XpManager::DisplayRequiredXP() { showRequiredXP = true; }
void XpManager::UsePrestigeMode() { usingPrestigeMode = true; }
void XpManager::UseRankBadges() { usingRankBadges = true; }
void XpManager::UseRewardSystem() { usingRewardSystem = true; }
void XpManager::UseRankAnimations() { usingRankAnimations = true; }

void XpManager::IntializeXPData() {
  xpIsIntialized = 1;
  PlayerPrefs::SetInt(Keys::XPIntialized, 1);
  PlayerPrefs::SetInt(Keys::Rank, 1);
  PlayerPrefs::SetInt(Keys::NextRank, 2);
  StoreTitlesOfFirstRanks();
  PlayerPrefs::SetInt(Keys::CurXP, 0);
  PlayerPrefs::SetInt(Keys::InPrestigeMode, 0);
  PlayerPrefs::SetInt(Keys::CurPrestigeLvl, 0);
  PlayerPrefs::SetString(Keys::RankIconPath, RankBadge::kRankFolder);
  PlayerPrefs::SetInt(Keys::CanPrestige, 0);
  PlayerPrefs::SetInt(Keys::CareerXP, 0);
  PlayerPrefs::SetInt(Keys::CarriedXP, 0);
  PlayerPrefs::SetInt(Keys::NextPrestigeBadge, 1);
  ReopenRewards();
}

const XpTable& XpManager::Table() {
  if (!table_) table_ = XpTable::Load();
  return *table_;
}

}  // namespace tf
