#include "game/battle/AiController.h"

#include "game/battle/AiManager.h"
#include "game/battle/GameManager.h"
#include "platform/physics.h"
#include "platform/vehicle_controller.h"

namespace tf {

void AiController::Awake() { gameObject().SetTag("AiCar"); }

void AiController::Start() {
  if (aiCollider) aiCollider->SetTag("AiCar");
  isAlive = true;
  if (blastParticle) blastParticle->SetActive(false);
  aiHealth = 3;
}

void AiController::Damage(int32_t damage) {
  aiHealth -= damage;
  if (aiHealth <= 0) BlastCar();
}

void AiController::BlastCar() {
  if (!isAlive || gotShield) return;
  isAlive = false;
  if (auto* body = GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::FreezePositionZ;
  if (blastParticle) blastParticle->SetActive(true);
  if (auto* driver = GetComponent<VehicleAiDriver>()) driver->SetEnabled(false);
  if (auto* vehicle = GetComponent<VehicleController>()) vehicle->SetEnabled(false);
  Log::Info("enemy " + gameObject().name() + " destroyed (stand-in enemy)");
  if (GameManager::instance != nullptr) GameManager::instance->AiBlastStats();
  Destroy(gameObject(), kWreckTime);
  // The wreck is gone before its replacement is due, so the spawner holds the delay.
  if (AiManager::_instance != nullptr) AiManager::_instance->SpawnNewCarAfter(kReplacementDelay);
}

}  // namespace tf
