#pragma once
// A stand-alone health bar for scene objects: the bar's width shows the share of health left and
// shrinks one step per call.

#include "platform/engine.h"

namespace tf {

class EnemyHealth : public Component {
 public:
  Ref<Object> HealthBar;
  float MaxHealth = 3;
  float currentHealth = 0;

  void Start() override;
  void reduceHealth();
};

}  // namespace tf
