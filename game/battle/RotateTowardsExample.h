#pragma once
// Turns its object towards a target at a limited rate (radians per second), upright with the
// world's up; without a target it stays as it is.

#include "platform/engine.h"

namespace tf {

class RotateTowardsExample : public Component {
 public:
  Ref<Object> target;
  float speed = 1;  // radians per second

  void Update() override;
};

}  // namespace tf
