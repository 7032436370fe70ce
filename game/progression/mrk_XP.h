#pragma once
// The XP award that every enemy tank carries. The player's gun holds one of them and calls
// XpReward once per hit on an enemy: the rank rewards earned so far are granted first, then the
// award (with their bonus) goes to the battle's XP session.

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class mrk_RewardsManager;
class mrk_SessionXP;

class mrk_XP : public Component {
 public:
  static constexpr const char* kMissingRewardsManager =
      "RewardsManagerSyncObject missing, You will not be able to earn rewards without it. Make sure you always "
      "start a level through your main menu first and that the RewardsManagerSyncObject is in the menu scene";

  Ref<mrk_SessionXP> sessionXP;
  Ref<mrk_RewardsManager> rewardsManager;
  int32_t xpAmount = 10;  // XP per award
  int32_t xpMultiplier = 1;

  void Start() override;
  void XpReward();
  // Awards made by this component since it was created.
  int awardCount() const { return awardCount_; }

 private:
  int32_t AmountWithRewards();
  // Whether the menu's reward object is in the scene; the one already known answers without a
  // search of every object by name.
  bool RewardsObjectPresent() const;

  int awardCount_ = 0;
};

}  // namespace tf
