#include "game/battle/PlayerRocket.h"

#include "game/Tags.h"
#include "game/battle/AiController.h"

namespace tf {

void PlayerRocket::Start() {
  sound_ = GetComponent<AudioSource>();
  body_ = GetComponent<Rigidbody>();
  Destroy(gameObject(), kLifeTime);
}

void PlayerRocket::FixedUpdate() {
  if (Rigidbody* body = body_.get()) body->SetVelocity(transform().forward() * bulletSpeed);
}

void PlayerRocket::OnCollisionEnter(const Collision& collision) {
  Object* other = collision.gameObject;
  if (other == nullptr || burst_ || other->CompareTag(tags::kPlayerCar)) return;
  // One burst per rocket, even when it meets two things in the same step.
  burst_ = true;
  Destroy(gameObject());
  if (blastParticle) Instantiate(blastParticle, transform().position(), transform().rotation());
  PlayBlastSound();
  if (!other->CompareTag(tags::kAiCar)) return;
  if (auto* enemy = other->GetComponentInParent<AiController>()) enemy->BlastCar();
  PlayBlastSound();
}

void PlayerRocket::PlayBlastSound() {
  if (AudioSource* source = sound_.get(); source != nullptr && blastSound)
    source->PlayOneShot(blastSound, kBlastVolume);
}

}  // namespace tf
