#include "game/battle/BattleTankGun.h"

#include <string>

#include "game/Tags.h"
#include "game/battle/AiController.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelManager.h"
#include "game/battle/LoadBullet.h"
#include "game/progression/mrk_XP.h"
#include "game/progression/mrk_XPFeedManager.h"

namespace tf {

void BattleTankGun::Awake() {
  TankGun::Awake();
  Invoke(&BattleTankGun::FindXpSource, kXpLookupDelay);
}

void BattleTankGun::FindXpSource() {
  if (LevelManager::instance == nullptr) return;
  // Each entry in turn: the last enemy's award is the one kept, and a last enemy without one
  // leaves the gun without an XP source.
  for (const Ref<Object>& car : LevelManager::instance->AiCars) {
    if (!car) continue;
    xp = car->GetComponent<mrk_XP>();
  }
  hadXpSource_ = static_cast<bool>(xp);
}

mrk_XP* BattleTankGun::XpSource() {
  // The award component goes with its tank; once that tank is gone, any enemy's award stands in.
  if (!xp && hadXpSource_) {
    if (Engine* engine = Engine::TryCurrent()) {
      if (auto* award = engine->FindObjectOfType<mrk_XP>()) xp = award;
    }
  }
  return xp.get();
}

void BattleTankGun::Fire() {
  if (LoadBullet::instance != nullptr) LoadBullet::instance->isPrelf = true;
  if (loadingTime < ammunition.reloadTime || currentAmmo <= 0) return;
  ApplyRecoil();
  RaycastHit hit;
  if (!AimThroughScreenCentre(rayCastDistance, hit)) {
    Log::Info("Did not Hit, move the player");
    return;
  }
  Log::Info("Did Hit, " + hit.gameObject().name());
  if (LoadBullet::instance != nullptr) LoadBullet::instance->Empty();
  if (hit.gameObject().CompareTag(tags::kAiCar)) {
    HitEnemy(hit);
  } else {
    HitSomethingElse(hit);
  }
}

bool BattleTankGun::AimThroughScreenCentre(float distance, RaycastHit& hit) {
  GameManager* match = GameManager::instance;
  Camera* camera = match != nullptr ? match->Cam.get() : nullptr;
  if (camera == nullptr) return false;
  float x = static_cast<float>(camera->pixelWidth() / 2);
  float y = static_cast<float>(camera->pixelHeight() / 2);
  Ray ray = camera->ScreenPointToRay({x, y, kAimDepth});
  return Physics::Raycast(ray, hit, distance);
}

void BattleTankGun::HitEnemy(const RaycastHit& hit) {
  Object& target = hit.gameObject();
  if (auto* enemy = target.GetComponentInParent<AiController>()) enemy->BlastCar();
  if (GameManager::instance != nullptr && GameManager::instance->Explosionss) {
    Instantiate(GameManager::instance->Explosionss, target.transform().position(), target.transform().rotation());
  }
  SpendRocket();
  if (auto* body = target.GetComponent<Rigidbody>()) {
    body->AddRelativeForce(-target.transform().up() * kHitPush, ForceMode::Impulse);
  }
  // The hit part is set to a pure pitch, bounded below by its own yaw and above by 90 degrees.
  Vector3 local = target.transform().localEulerAngles();
  float pitch = local.x < local.y ? local.y : (local.x > 90 ? 90 : local.x);
  target.transform().SetLocalEulerAngles({pitch, 0, 0});
  if (mrk_XP* award = XpSource()) {
    mrk_XPFeedManager::CreateXPText(std::to_string(award->xpAmount), target.transform());
    award->XpReward();
  }
}

void BattleTankGun::HitSomethingElse(const RaycastHit& hit) {
  if (GameManager::instance != nullptr && GameManager::instance->Explosionss) {
    Instantiate(GameManager::instance->Explosionss, hit.point, hit.transform().rotation());
  }
  SpendRocket();
}

void BattleTankGun::SpendRocket() {
  PlayShotEffects();
  --currentAmmo;
  loadingTime = 0;
}

}  // namespace tf
