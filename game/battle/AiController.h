#pragma once
// Stand-in for the enemy tank's life until the enemy rules are in: three hits of health, a blast
// that reports the kill once and removes the wreck, and a replacement asked of the spawner. It
// neither aims nor fires; its vehicle's AI driver chases the player.

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class AiController : public Component {
 public:
  static constexpr float kWreckTime = 1.7f;
  static constexpr float kReplacementDelay = 2.0f;

  Ref<Object> blastParticle;
  bool isAlive = false;
  bool gotShield = false;
  Ref<Object> aiCollider;
  int32_t aiHealth = 3;

  void Awake() override;
  void Start() override;
  void Damage(int32_t damage);
  void BlastCar();
};

}  // namespace tf
