#include "game/battle/CollectableObject.h"

#include <algorithm>

#include "game/battle/AiLauncher.h"
#include "game/battle/AiShield.h"
#include "game/battle/InGamePowerManager.h"
#include "platform/audio.h"
#include "platform/tags.h"
#include "platform/tank_controller.h"

namespace tf {

void CollectableObject::OnCollisionEnter(const Collision& collision) {
  Object* other = collision.gameObject;
  if (other == nullptr) return;
  if (other->CompareTag(tags::kGround) && typeOfObject == objectType::rocket) {
    Landed();
    return;
  }
  Touched(*other, nullptr);
}

void CollectableObject::OnTriggerEnter(Collider& other) { Touched(TankPart(other), &other); }

void CollectableObject::OnTriggerExit(Collider& other) {
  std::erase_if(playerPartsInside_, [&](const Ref<Collider>& part) { return part.get() == &other || !part; });
}

Object& CollectableObject::TankPart(Collider& collider) {
  // A tank's own parts carry its tag; an untagged part speaks for the body it belongs to.
  Object& part = collider.gameObject();
  if (!part.tag().empty() && part.tag() != "Untagged") return part;
  Rigidbody* body = collider.attachedRigidbody();
  return body != nullptr ? body->gameObject() : part;
}

void CollectableObject::Touched(Object& other, Collider* part) {
  // A crate goes to the first tank that touches it, even when two arrive in the same step.
  if (taken_) return;
  if (other.CompareTag(tags::kPlayer) || other.CompareTag(tags::kPlayerCar)) {
    PlayerTouched(other, part);
  } else if (other.CompareTag(tags::kAiCar)) {
    EnemyTouched(other);
  }
}

void CollectableObject::PlayerTouched(Object& tank, Collider* part) {
  // A tank driving over the crate brings several of its parts into it: one drive-over, one sound.
  std::erase_if(playerPartsInside_, [](const Ref<Collider>& inside) { return !inside; });
  const bool alreadyOver = !playerPartsInside_.empty();
  if (part != nullptr) playerPartsInside_.emplace_back(part);
  if (alreadyOver) return;
  if (Object* sound = gameObject().engine().FindObject("pickUpSound")) {
    if (auto* source = sound->GetComponent<AudioSource>()) source->Play();
  }
  if (typeOfObject != objectType::rocket) return;
  if (auto* gun = tank.GetComponentInParent<TankGun>()) gun->currentAmmo += kRocketsForPlayer;
  PickedUp();
}

void CollectableObject::EnemyTouched(Object& tank) {
  if (typeOfObject == objectType::rocket) {
    if (auto* launcher = tank.GetComponentInParent<AiLauncher>()) launcher->bullet += kRocketsForEnemy;
    PickedUp();
  } else if (typeOfObject == objectType::shield) {
    if (auto* shield = tank.GetComponentInParent<AiShield>()) shield->Shield();
    taken_ = true;
    PlayTakenEffect();
    Destroy(gameObject());
  }
}

void CollectableObject::PlayTakenEffect() {
  if (takenEffect) Instantiate(takenEffect, transform().position(), Quaternion::identity());
}

void CollectableObject::PickedUp() {
  taken_ = true;
  PlayTakenEffect();
  if (InGamePowerManager::instance != nullptr) InGamePowerManager::instance->InstantiateAnotherRocket();
  Destroy(gameObject());
}

void CollectableObject::Landed() {
  if (box) box->SetActive(false);
  if (Rocket) Rocket->SetActive(true);
  // The drop stops where it is: the crate no longer falls or tumbles.
  if (auto* body = GetComponent<Rigidbody>()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
    body->isKinematic = true;
  }
}

}  // namespace tf
