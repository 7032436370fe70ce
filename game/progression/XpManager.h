#pragma once
// The XP, rank and prestige rules. XP fills the current rank; reaching the rank's target promotes
// the player one rank and carries the surplus over. At the top rank XP stays pinned at the top
// target and prestige is offered: rank and XP start again from rank 1 with the next prestige level,
// and badges come from the prestige set from then on.
//
// Everything is class-wide. The saved keys in the preferences store are the truth; the fields below
// are working copies that the battle's XP component and the XP screen read and partly write
// (`xpCap`, `showNewRank`). ResetGameClassState puts them back to their program-start values.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/progression/XpTable.h"
#include "game/state/SavedKeys.h"

namespace tf {

class XpManager {
 public:
  XpManager() = delete;

  // Every preference key of the XP system. Each rank reward also has a key of its own, named by the
  // reward: 1 once granted, 0 or absent while it can still be earned.
  struct Keys {
    static constexpr const char* XPIntialized = keys::kXpInitialized;
    static constexpr const char* CurXP = keys::kCurXp;
    static constexpr const char* CareerXP = keys::kCareerXp;
    static constexpr const char* RequiredXP = keys::kRequiredXp;
    static constexpr const char* CarriedXP = keys::kCarriedXp;
    static constexpr const char* Rank = keys::kRank;
    static constexpr const char* NextRank = keys::kNextRank;
    static constexpr const char* RankTitle = keys::kRankTitle;
    static constexpr const char* NextRankTitle = keys::kNextRankTitle;
    static constexpr const char* CanPrestige = keys::kCanPrestige;
    static constexpr const char* InPrestigeMode = keys::kInPrestigeMode;
    static constexpr const char* CurPrestigeLvl = keys::kCurPrestigeLvl;
    static constexpr const char* RankIconPath = keys::kRankIconPath;
    static constexpr const char* NextPrestigeBadge = keys::kNextPrestigeBadge;
    static constexpr const char* MaxXpLevel = keys::kMaxXpLevel;
    static constexpr const char* MaxLevel = keys::kMaxLevel;
    static constexpr const char* MaxTotalLevel = keys::kMaxTotalLevel;
    static constexpr const char* MaxTotalXP = keys::kMaxTotalXp;
  };

  // Working fields, in the order the game has always declared them.
  static int32_t xpIsIntialized;
  static int32_t targetXP;  // kept for the XP screens; the rules do not use it
  static int32_t curXP;
  static int32_t careerTotalXP;
  static int32_t requiredXP;
  static int32_t xpMultiplier;  // kept for the XP screens; the rules do not use it
  static int32_t aquiredXP;     // kept for the XP screens; the rules do not use it
  // Bound on the saved "CurXP" and the XP the prestige test compares against; callers set it.
  static int32_t xpCap;
  static int32_t curRank;
  static int32_t nextRank;
  static int32_t rankIndex;
  static int32_t nextRankIndex;
  static float xpBarValue;  // the current rank's target: the XP bar's maximum
  static int32_t showNewRank;
  static int32_t catchedXP;
  static int32_t carriedXP;
  static bool showRequiredXP;
  static bool usingPrestigeMode;
  static bool usingRewardSystem;
  static bool usingRankBadges;
  static bool usingRankAnimations;
  static int32_t inPrestigeMode;
  static int32_t prestigeLvl;
  static std::string rankIconPath;
  static std::string rankData;  // the rank-title table's text as last loaded
  static std::vector<std::string> rankLadder;

  // Reopens every rank reward. The reward list belongs to the menu's reward manager, which installs
  // this when it starts; until then there is no reward to reopen.
  static std::function<void()> resetActiveRewards;

  // Adds aquiredXP x xpMultiplier to "CurXP", bounded by `xpCap`.
  static void CalculateNewXP(int32_t aquiredXP, int32_t xpMultiplier);
  // Adds aquiredXP x xpMultiplier to "CareerXP".
  static void CalculateCareerXP(int32_t aquiredXP, int32_t xpMultiplier);
  // Refreshes "RequiredXP", offers prestige and promotes by at most one rank when the saved XP has
  // reached `targetXP`, the target of the saved rank. Callers run it every frame.
  static void CalculateTargetXP(int32_t targetXP);
  // Offers prestige once the XP has reached the top target and `xpCap`.
  static void CheckRankProgress();
  // Promotes one rank and stores the carried surplus as the new "CurXP".
  static void CalculateNewRank();
  // Enters the next prestige level: rank 1, no XP, prestige badges.
  static void CalculateNewPrestige();
  static void GetRankIndex();
  static void RefeshRanks();
  static void RankIconPath();
  static void DisplayRequiredXP();
  static void UsePrestigeMode();
  static void UseRankBadges();
  static void UseRewardSystem();
  static void UseRankAnimations();
  // Writes the XP state of a fresh start: rank 1, no XP, no prestige, every reward open.
  static void IntializeXPData();

  // The packaged XP table, read once per process (empty when unusable; the log says why).
  static const XpTable& Table();

 private:
  static std::optional<XpTable> table_;
};

}  // namespace tf
