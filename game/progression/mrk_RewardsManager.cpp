#include "game/progression/mrk_RewardsManager.h"

#include <algorithm>

#include "game/GameClassState.h"
#include "game/progression/XpManager.h"
#include "game/progression/mrk_SessionRewards.h"
#include "platform/prefs.h"

namespace tf {

std::vector<std::string> mrk_RewardsManager::rewardActiveList = ClassWide(rewardActiveList);

void mrk_RewardsManager::Awake() {
  // The menu builds a new manager each time it opens; the one kept from the first visit holds the
  // run's rewards, so a later copy bows out instead of piling up across scene changes.
  for (mrk_RewardsManager* other : gameObject().engine().FindObjectsOfType<mrk_RewardsManager>(true)) {
    if (other != this && other->gameObject().keepAlive() && !other->gameObject().isDestroyed()) {
      Destroy(gameObject());
      return;
    }
  }
  gameObject().DontDestroyOnLoad();
  rewardActiveList = rewardNameList;
  // Installed at creation so that an XP screen starting in the same scene can reopen the rewards.
  XpManager::resetActiveRewards = &mrk_RewardsManager::ResetActiveRewards;
}

void mrk_RewardsManager::Start() {
  if (gameObject().isDestroyed()) return;
  rewardActiveList = rewardNameList;
}

void mrk_RewardsManager::CheckForReward() {
  XpManager::RefeshRanks();
  int32_t savedRank = XpManager::curRank;
  // The bonus is what this test grants. Carrying the previous test's bonus over, or dropping it when
  // an older reward is passed, would pay a reward twice or not at all.
  rewardAmount = 0;
  size_t count =
      std::min({rewardNameList.size(), rewardDescriptionList.size(), rewardRankList.size(), rewardAmountList.size()});
  for (size_t i = 0; i < count; ++i) {
    if (rewardRankList[i] > savedRank) continue;
    // A rank earns the first reward listed for it; a second one with the same rank never pays.
    if (FirstIndexOfRank(rewardRankList[i]) != i) continue;
    if (PlayerPrefs::GetInt(rewardNameList[i]) == 1) continue;
    Grant(i);
  }
}

size_t mrk_RewardsManager::FirstIndexOfRank(int32_t rankValue) const {
  auto found = std::find(rewardRankList.begin(), rewardRankList.end(), rankValue);
  return static_cast<size_t>(found - rewardRankList.begin());
}

void mrk_RewardsManager::Grant(size_t index) {
  PlayerPrefs::SetInt(rewardNameList[index], 1);
  rewardAmount += rewardAmountList[index];
  mrk_SessionRewards::rewardPopupList.push_back(rewardNameList[index]);
  mrk_SessionRewards::rewardInfoList.push_back(rewardDescriptionList[index]);
  Log::Info("rank reward granted: " + rewardNameList[index] + " (+" + std::to_string(rewardAmountList[index]) + " XP)");
}

void mrk_RewardsManager::AddReward(const std::string& _name, const std::string& _rewardInfo, int32_t _rank,
                                   int32_t _reward) {
  name = _name;
  rewardInfo = _rewardInfo;
  rank = _rank;
  reward = _reward;
  rewardNameList.push_back(_name);
  rewardDescriptionList.push_back(_rewardInfo);
  rewardRankList.push_back(_rank);
  rewardAmountList.push_back(_reward);
  PlayerPrefs::SetInt(_name, 0);
}

void mrk_RewardsManager::RemoveReward(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= rewardNameList.size()) {
    Log::Warning("no rank reward at index " + std::to_string(index) + " to remove");
    return;
  }
  auto at = static_cast<std::ptrdiff_t>(index);
  PlayerPrefs::DeleteKey(rewardNameList[static_cast<size_t>(index)]);
  rewardNameList.erase(rewardNameList.begin() + at);
  if (at < static_cast<std::ptrdiff_t>(rewardDescriptionList.size()))
    rewardDescriptionList.erase(rewardDescriptionList.begin() + at);
  if (at < static_cast<std::ptrdiff_t>(rewardRankList.size())) rewardRankList.erase(rewardRankList.begin() + at);
  if (at < static_cast<std::ptrdiff_t>(rewardAmountList.size())) rewardAmountList.erase(rewardAmountList.begin() + at);
}

void mrk_RewardsManager::ResetActiveRewards() {
  for (const std::string& reward : rewardActiveList) PlayerPrefs::SetInt(reward, 0);
}

}  // namespace tf
