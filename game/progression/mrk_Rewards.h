#pragma once
// Announces the rank rewards granted since they were last announced, one pop-up at a time, when the
// XP screen comes up. Closing the pop-up drops the reward from the queue and shows the next.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class mrk_Rewards : public Component {
 public:
  std::vector<std::string> rewardList;
  std::vector<std::string> rewardInfoList;
  int32_t rewardIndex = 0;  // which queue entry is shown
  Ref<Object> rewardPopup;
  Ref<Text> rewardText;
  Ref<Text> rewardInfoText;

  void Start() override;
  void RewardPopup();
  void CloseRewardPopup();

 private:
  bool HasEntry() const;
};

}  // namespace tf
