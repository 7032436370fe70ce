/*
 * Storage for the queue that the rewards manager fills and the announcement pop-up empties, index
 * by index.
 */
#include "game/progression/mrk_SessionRewards.h"

#include "game/GameClassState.h"

namespace tf {

std::vector<std::string> mrk_SessionRewards::rewardPopupList = ClassWide(rewardPopupList);
std::vector<std::string> mrk_SessionRewards::rewardInfoList = ClassWide(rewardInfoList);

}  // namespace tf
