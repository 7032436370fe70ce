#pragma once
// Stand-in for the XP award that every enemy tank carries: the player's gun grants it once per hit
// on an enemy. Until the battle XP rules exist, an award is logged and counted.

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class mrk_XP : public Component {
 public:
  int32_t xpAmount = 10;  // XP per award
  int32_t xpMultiplier = 1;

  void XpReward();
  int awardCount() const { return awardCount_; }

 private:
  int awardCount_ = 0;
};

}  // namespace tf
