#pragma once
// The player's tank: its health, what ramming an enemy does, its destruction and its revival after
// a continue.

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace tf {

class PlayerController : public Component {
 public:
  static constexpr float kRamDamage = 5;
  static constexpr float kDestroyedAtOrBelow = 0.3f;
  static constexpr float kRamCooldown = 1.0f;
  static constexpr float kRamDisarmDelay = 1.5f;

  Ref<Object> radarArrow;
  Ref<Object> playerFlag;
  bool canDamageThis = false;
  bool gotShield = false;
  Ref<Object> blastParticle;
  Ref<AudioSource> hitSound;  // the clang of a ram; may be empty
  float maximumHelath = 20;
  float playerHealth = 0;
  bool isHit = false;

  void Awake() override;
  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

  void Damage(float damage);
  void BlastCar();
  void ResetPlayer();

 private:
  static bool ResultShown();
  void Ram(Object& enemy);
  void ClearHit();
  void DisarmRamming();
};

}  // namespace tf
