#pragma once
// An enemy tank's pickup shield: ten seconds in which blasts do not destroy the tank and its hull
// takes no dents. A pickup while it is up does not make it last longer.

#include "platform/engine.h"

namespace tf {

class AiShield : public Component {
 public:
  static constexpr float kShieldTime = 10.0f;

  Ref<Object> carShield;  // the bubble shown while shielded

  void Shield();
  void DeactivateShield();
};

}  // namespace tf
