#pragma once
// A rocket fired by an enemy tank: it flies straight at a fixed speed for at most two seconds. It
// destroys the player's tank it touches (unless the tank is shielded) and bursts on anything but
// an enemy tank, which it passes by, its own shooter included.

#include "platform/engine.h"
#include "platform/physics.h"

namespace tf {

class EnemyRocket : public Component {
 public:
  static constexpr float kLifeTime = 2.0f;

  float bulletSpeed = 40;
  ObjectTemplate blastParticle;  // the burst where it lands

  void Awake() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Ref<Rigidbody> body_;
  bool burst_ = false;
};

}  // namespace tf
