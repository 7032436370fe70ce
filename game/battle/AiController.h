#pragma once
// An enemy tank's life: three hits of health shown on a three-segment bar over the hull, the blast
// that turns it into a wreck and reports the kill once, and the replacement it asks of the spawner.
// Ram damage counts even through the pickup shield; blasts do not.

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class AiController : public Component {
 public:
  static constexpr int32_t kFullHealth = 3;
  static constexpr float kWreckTime = 1.7f;
  static constexpr float kReplacementDelay = 2.0f;
  // The quiet destruction of scene events: its explosion comes late and its wreck stays longer.
  static constexpr float kSelfBlastEffectDelay = 0.5f;
  static constexpr float kSelfWreckTime = 2.0f;

  Ref<Object> radarArrow;
  Ref<Object> blastParticle;
  bool isAlive = false;
  bool gotShield = false;  // written only by the tank's AiShield
  Ref<Object> aiCollider;
  Ref<Object> bar_1;
  Ref<Object> bar_2;
  Ref<Object> bar_3;
  int32_t aiHealth = kFullHealth;

  void Awake() override;
  void Start() override;

  // A ram: health goes down even while shielded; at 0 or below the tank blows up unless shielded.
  void Damage(int32_t damage);
  // Shows the bar segments for the health left; values outside 0..3 leave the bar as it is.
  void CheckHealth();
  // Destroys the tank and reports the kill; nothing while shielded or once dead.
  void BlastCar();
  // Asks the scene's spawner for a replacement.
  void SpawnCarWithDelay();

  // For scene events: lowers health without a blast, and blasts quietly once it is used up.
  void DamageSelf(int32_t damage);
  void BlastCarSelf();
  void BlastEffect();

 private:
  // The part of a blast both paths share; false when the tank cannot be destroyed now.
  bool BecomeWreck();
};

}  // namespace tf
