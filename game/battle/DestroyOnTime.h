#pragma once
// Removes its object a set time after it starts (short-lived effects).

#include "platform/engine.h"

namespace tf {

class DestroyOnTime : public Component {
 public:
  float time = 1;  // seconds

  void Start() override;
};

}  // namespace tf
