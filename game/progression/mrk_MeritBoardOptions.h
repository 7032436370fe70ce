#pragma once
// The XP system's display options, set on the XP screen. At its start each option that is on is
// switched on for the rest of the program (the XP rules keep them class-wide); the reward
// announcements follow the reward option.

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class mrk_Rewards;

class mrk_MeritBoardOptions : public Component {
 public:
  Ref<mrk_Rewards> rewards;
  bool useRequiredXP = false;
  bool usePrestigeMode = false;
  bool useRewardSystem = false;
  bool useRankBadges = false;
  bool usePromotionAnimations = false;
  int32_t SetMaxAllowedPrestiges = 0;  // the highest prestige level; 0 sets no limit

  void Awake() override;
};

}  // namespace tf
