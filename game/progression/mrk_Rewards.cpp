#include "game/progression/mrk_Rewards.h"

#include "game/progression/mrk_SessionRewards.h"
#include "game/progression/mrk_XPDisplayManager.h"

namespace tf {

void mrk_Rewards::Start() {
  rewardList = mrk_SessionRewards::rewardPopupList;
  rewardInfoList = mrk_SessionRewards::rewardInfoList;
  if (!rewardList.empty()) RewardPopup();
}

bool mrk_Rewards::HasEntry() const {
  return rewardIndex >= 0 && static_cast<size_t>(rewardIndex) < rewardList.size() &&
         static_cast<size_t>(rewardIndex) < rewardInfoList.size();
}

void mrk_Rewards::RewardPopup() {
  if (!HasEntry()) return;
  if (mrk_XPDisplayManager* display = GetComponent<mrk_XPDisplayManager>()) display->SetBlurEffect();
  if (rewardPopup) rewardPopup->SetActive(true);
  if (rewardText) rewardText->text = rewardList[static_cast<size_t>(rewardIndex)];
  if (rewardInfoText) rewardInfoText->text = rewardInfoList[static_cast<size_t>(rewardIndex)];
}

void mrk_Rewards::CloseRewardPopup() {
  if (!HasEntry()) {
    if (rewardPopup) rewardPopup->SetActive(false);
    return;
  }
  size_t before = rewardList.size();
  auto at = static_cast<std::ptrdiff_t>(rewardIndex);
  rewardList.erase(rewardList.begin() + at);
  rewardInfoList.erase(rewardInfoList.begin() + at);
  // The announced reward leaves the run's queue too, so no later screen announces it again.
  auto& queue = mrk_SessionRewards::rewardPopupList;
  auto& infos = mrk_SessionRewards::rewardInfoList;
  if (static_cast<size_t>(rewardIndex) < queue.size()) queue.erase(queue.begin() + at);
  if (static_cast<size_t>(rewardIndex) < infos.size()) infos.erase(infos.begin() + at);
  if (before != 1) {
    RewardPopup();
    return;
  }
  if (rewardPopup) rewardPopup->SetActive(false);
  // The blur was put up for the announcements; with the last one gone the screen is clear again.
  if (mrk_XPDisplayManager* display = GetComponent<mrk_XPDisplayManager>()) display->CloseBlurEffect();
}

}  // namespace tf
