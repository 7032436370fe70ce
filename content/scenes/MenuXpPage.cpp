// The menu's part of the XP system: the XP screen at the top right of the main menu, with the
// prestige button and its confirmation pop-up and the announcements of rank rewards won in battle,
// and the rank-reward list on "RewardsManagerSyncObject", which the battles find after the menu.
#include "content/scenes/MenuParts.h"
#include "content/scenes/XpScreen.h"
#include "game/progression/RankRewardTable.h"
#include "game/progression/mrk_RewardsManager.h"

namespace tf {
namespace {

void BuildRewardsManager() {
  Object& holder = Object::Create(mrk_RewardsManager::kSyncObjectName);
  auto& manager = holder.AddComponent<mrk_RewardsManager>();
  for (const RankRewardTable::Reward& reward : RankRewardTable::Load()) {
    manager.rewardNameList.push_back(reward.title);
    manager.rewardDescriptionList.push_back(reward.description);
    manager.rewardRankList.push_back(reward.rank);
    manager.rewardAmountList.push_back(reward.amount);
  }
}

}  // namespace

void BuildMenuXpPage(Transform* mainMenuPage) {
  BuildRewardsManager();
  BuildXpScreen({mainMenuPage, {330, 230}, mainMenuPage, true});
}

}  // namespace tf
