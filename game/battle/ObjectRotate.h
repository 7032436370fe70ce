#pragma once
// A constant spin of 30 degrees per second about the world's Z axis, clockwise seen from the front
// (windmill sails and other turning dressing).

#include "platform/engine.h"

namespace tf {

class ObjectRotate : public Component {
 public:
  static constexpr float kDegreesPerSecond = -30;

  void Update() override;
};

}  // namespace tf
