#include "game/battle/PlayerController.h"

#include <sstream>
#include <string>

#include "game/battle/AiController.h"
#include "game/battle/GameManager.h"
#include "platform/camera.h"
#include "platform/tags.h"
#include "platform/tank_controller.h"

namespace tf {
namespace {

// Health is kept as a float but dealt in whole points, so it reads as "15", not "15.000000".
std::string HealthText(float health) {
  std::ostringstream text;
  text << health;
  return text.str();
}

}  // namespace

void PlayerController::Awake() {
  gameObject().SetTag(tags::kPlayerCar);
  if (radarArrow) {
    radarArrow->SetLayer(Layers::kMiniCamObject);
    radarArrow->SetTag(tags::kPlayerArrow);
  }
}

void PlayerController::Start() {
  playerHealth = maximumHelath;
  if (playerFlag) playerFlag->SetActive(false);
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject == nullptr || !collision.gameObject->CompareTag(tags::kAiCar) || isHit) return;
  Ram(*collision.gameObject);
}

void PlayerController::Ram(Object& enemy) {
  if (AiController* ai = enemy.GetComponentInParent<AiController>()) {
    ai->Damage(1);
    Log::Info("enemy " + ai->gameObject().name() + " health " + std::to_string(ai->aiHealth));
  }
  isHit = true;
  if (AudioSource* sound = hitSound.get()) sound->Play();
  Invoke(&PlayerController::ClearHit, kRamCooldown);
  if (canDamageThis && !gotShield) {
    Damage(kRamDamage);
    Invoke(&PlayerController::DisarmRamming, kRamDisarmDelay);
  }
}

void PlayerController::ClearHit() { isHit = false; }
void PlayerController::DisarmRamming() { canDamageThis = false; }

void PlayerController::Damage(float damage) {
  if (ResultShown()) return;
  // Tested before the damage is taken: a hit can take the health below zero, and the next one
  // destroys the tank.
  if (playerHealth <= kDestroyedAtOrBelow) {
    BlastCar();
  } else {
    playerHealth -= damage;
    // Scenarios and testers wait on this line: nothing else tells from outside how hurt the tank is.
    Log::Info("player health " + HealthText(playerHealth) + " of " + HealthText(maximumHelath));
  }
  if (GameManager::instance != nullptr) GameManager::instance->CheckHealthBar();
}

bool PlayerController::ResultShown() {
  // Once a result page is up, the battle behind it can no longer touch the player's tank.
  return GameManager::instance != nullptr && GameManager::instance->levelEnded();
}

void PlayerController::BlastCar() {
  if (gotShield || ResultShown()) return;
  if (blastParticle) blastParticle->SetActive(true);
  playerHealth = 0;
  GameManager* match = GameManager::instance;
  if (match != nullptr) match->CheckHealthBar();
  // The controls stay with the player: what happens to a destroyed tank is the match controller's
  // destruction sequence (the offer, or the failed page), and a further blast starts it again.
  Log::Info(std::string("player tank destroyed; continue used: ") +
            (match != nullptr && match->hasShownPreLf ? "yes" : "no"));
  if (match != nullptr) match->BeforeContinuePopUp();
}

void PlayerController::ResetPlayer() {
  if (auto* tank = GetComponent<TankController>()) tank->ResetTank();
  if (auto* body = GetComponent<Rigidbody>()) body->constraints = RigidbodyConstraints::None;
  if (blastParticle) blastParticle->SetActive(false);
  playerHealth = maximumHelath;
  if (GameManager::instance != nullptr) GameManager::instance->CheckHealthBar();
}

}  // namespace tf
