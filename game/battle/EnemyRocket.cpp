#include "game/battle/EnemyRocket.h"

#include "game/battle/PlayerController.h"
#include "platform/tags.h"

namespace tf {

void EnemyRocket::Awake() {
  body_ = GetComponent<Rigidbody>();
  Destroy(gameObject(), kLifeTime);
}

void EnemyRocket::FixedUpdate() {
  // Speed and heading are imposed anew every step, so knocks and gravity never bend the flight.
  if (Rigidbody* body = body_.get()) body->SetVelocity(transform().forward() * bulletSpeed);
}

void EnemyRocket::OnCollisionEnter(const Collision& collision) {
  Object* other = collision.gameObject;
  if (other == nullptr || burst_) return;
  if (other->CompareTag(tags::kPlayerCar) || other->CompareTag(tags::kPlayer)) {
    if (auto* player = other->GetComponentInParent<PlayerController>()) player->BlastCar();
  }
  if (other->CompareTag(tags::kAiCar)) return;
  // One burst per rocket, even when it meets two things in the same step.
  burst_ = true;
  Destroy(gameObject());
  if (blastParticle) Instantiate(blastParticle, transform().position(), transform().rotation());
}

}  // namespace tf
