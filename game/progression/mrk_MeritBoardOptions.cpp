#include "game/progression/mrk_MeritBoardOptions.h"

#include "game/progression/XpManager.h"
#include "game/progression/mrk_Rewards.h"

namespace tf {

// Done at creation rather than at start, so that the announcements are switched off before their
// own start would open a pop-up.
void mrk_MeritBoardOptions::Awake() {
  if (!rewards) rewards = GetComponent<mrk_Rewards>();
  if (useRequiredXP) XpManager::DisplayRequiredXP();
  if (usePrestigeMode) XpManager::UsePrestigeMode();
  if (useRankBadges) XpManager::UseRankBadges();
  if (useRewardSystem) XpManager::UseRewardSystem();
  if (rewards) rewards->SetEnabled(useRewardSystem);
  if (usePromotionAnimations) XpManager::UseRankAnimations();
}

}  // namespace tf
