#pragma once
// The fire key: every frame in which Space is held, the gun of every player-driven tank fires (as
// often as its reload allows).

#include <vector>

#include "platform/engine.h"
#include "platform/tank_controller.h"

namespace tf {

class KeyboardFireInput : public Component {
 public:
  std::vector<Ref<TankController>> tankControllers;  // found at start

  void Start() override;
  void Update() override;
};

}  // namespace tf
