/*
 * Carries an enemy tank from its first hit to its removal. Damage and DamageSelf lower the health,
 * and both kinds of blast pass through BecomeWreck, where isAlive and gotShield decide whether the
 * tank can go. That step stops the driving and books the replacement; each path then adds its own
 * explosion and removal time, and BlastCar alone reports the kill.
 */
#include "game/battle/AiController.h"

#include <string>

#include "game/battle/AiManager.h"
#include "game/battle/GameManager.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/tags.h"
#include "platform/vehicle_controller.h"

namespace tf {
namespace {

void Show(const Ref<Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void AiController::Awake() { gameObject().SetTag(tags::kAiCar); }

void AiController::Start() {
  if (aiCollider) aiCollider->SetTag(tags::kAiCar);
  isAlive = true;
  Show(blastParticle, false);
  if (radarArrow) radarArrow->SetLayer(Layers::kMiniCamObject);
  aiHealth = kFullHealth;
}

void AiController::Damage(int32_t damage) {
  aiHealth -= damage;
  CheckHealth();
  // A shielded tank can sit at 0 or below, since BlastCar refuses it; the next ram after the
  // shield drops destroys it.
  if (aiHealth <= 0) BlastCar();
}

void AiController::CheckHealth() {
  if (aiHealth < 0 || aiHealth > kFullHealth) return;
  Show(bar_1, aiHealth >= 1);
  Show(bar_2, aiHealth >= 2);
  Show(bar_3, aiHealth >= 3);
}

bool AiController::BecomeWreck() {
  if (!isAlive || gotShield) return false;
  // Cleared before anything else, so a second blast during the wreck's time books no second
  // replacement.
  isAlive = false;
  if (auto* body = GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::FreezePositionZ;
  // A wreck neither drives nor fires: the driver's rays are what aim and fire its rockets.
  if (auto* driver = GetComponent<VehicleAiDriver>()) driver->SetEnabled(false);
  if (auto* vehicle = GetComponent<VehicleController>()) vehicle->SetEnabled(false);
  // The wreck is gone before its replacement is due, so the spawner holds the delay.
  if (AiManager::_instance != nullptr) AiManager::_instance->SpawnNewCarAfter(kReplacementDelay);
  return true;
}

void AiController::BlastCar() {
  if (!BecomeWreck()) return;
  Show(blastParticle, true);
  Log::Info("enemy " + gameObject().name() + " destroyed");
  if (GameManager::instance != nullptr) GameManager::instance->AiBlastStats();
  Destroy(gameObject(), kWreckTime);
}

void AiController::SpawnCarWithDelay() {
  if (AiManager::_instance != nullptr) AiManager::_instance->SpawnNewCar();
}

// The blast takes one call more than the health: from 3, three calls of 1 reach 0 and the fourth
// blasts.
void AiController::DamageSelf(int32_t damage) {
  if (aiHealth <= 0 && isAlive) {
    BlastCarSelf();
  } else if (!gotShield) {
    aiHealth -= damage;
  }
}

void AiController::BlastCarSelf() {
  if (!BecomeWreck()) return;
  // The explosion must start before the removal: at 0.5 of 2 seconds, it has 1.5 seconds to show.
  Invoke(&AiController::BlastEffect, kSelfBlastEffectDelay);
  Destroy(gameObject(), kSelfWreckTime);
}

void AiController::BlastEffect() { Show(blastParticle, true); }

}  // namespace tf
