#include "game/battle/PlayerRocket.h"

#include "game/battle/AiController.h"
#include "platform/tags.h"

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
  if (other == nullptr || other->CompareTag(tags::kPlayerCar)) return;
  // Every contact counts, also a second one in the same step (the rocket is removed at the end of
  // the frame): a rocket that meets two enemy tanks at once blows up both, with a burst at each.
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
