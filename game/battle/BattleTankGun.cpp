#include "game/battle/BattleTankGun.h"

#include <algorithm>
#include <string>

#include "game/battle/AiController.h"
#include "game/battle/GameManager.h"
#include "game/battle/Hud.h"
#include "game/battle/LevelManager.h"
#include "game/battle/LoadBullet.h"
#include "game/progression/mrk_XP.h"
#include "game/progression/mrk_XPFeedManager.h"
#include "platform/render.h"
#include "platform/tags.h"

namespace tf {

void BattleTankGun::Awake() {
  TankGun::Awake();
  Invoke(&BattleTankGun::FindXpSource, kXpLookupDelay);
}

void BattleTankGun::FindXpSource() {
  if (LevelManager::instance == nullptr) return;
  // Each entry in turn: the last enemy's award is the one kept, and a last enemy without one
  // leaves the gun without an XP source.
  mrk_XP* last = nullptr;
  for (const Ref<Object>& car : LevelManager::instance->AiCars) {
    if (!car) continue;
    last = car->GetComponent<mrk_XP>();
  }
  xp = last != nullptr ? &KeepAward(*last) : nullptr;
}

mrk_XP& BattleTankGun::KeepAward(const mrk_XP& award) {
  // The award has to outlive its tank: the wreck is removed 1.7 s after its blast, and the bonus
  // that rank rewards add to the award must go on paying for the rest of the battle. The gun keeps
  // it on an object of its own tank, taken over with everything it holds.
  Object& keeper = gameObject().engine().CreateObject(kAwardKeeperName, &transform());
  auto& kept = keeper.AddComponent<mrk_XP>();
  kept.sessionXP = award.sessionXP;
  kept.rewardsManager = award.rewardsManager;
  kept.xpAmount = award.xpAmount;
  kept.xpMultiplier = award.xpMultiplier;
  return kept;
}

void BattleTankGun::Fire() {
  if (LoadBullet::instance != nullptr) LoadBullet::instance->isPrelf = true;
  if (loadingTime < ammunition.reloadTime || currentAmmo <= 0) return;
  // Behind a result page the level is decided: no shot may spend, hit or earn any more.
  if (GameManager::instance != nullptr && GameManager::instance->levelEnded()) return;
  ApplyRecoil();
  RaycastHit hit;
  if (!AimThroughScreenCentre(rayCastDistance, hit)) {
    Log::Info("Did not Hit, move the player");
    return;
  }
  Log::Info("Did Hit, " + hit.gameObject().name());
  if (LoadBullet::instance != nullptr) LoadBullet::instance->Empty();
  LaunchTracer(hit.point);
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
  // The camera trails the tank, and with the tank's back to a wall it stands behind that wall: the
  // stretch of the line behind the tank is not part of the shot.
  float behind = 0;
  if (match->playerCar) {
    behind = std::max(0.0f, Vector3::Dot(match->playerCar->transform().position() - ray.origin, ray.direction));
    ray.origin = ray.GetPoint(behind);
  }
  return Physics::Raycast(ray, hit, std::max(0.0f, distance - behind));
}

void BattleTankGun::HitEnemy(const RaycastHit& hit) {
  Object& target = hit.gameObject();
  if (auto* enemy = target.GetComponentInParent<AiController>()) enemy->BlastCar();
  if (GameManager::instance != nullptr && GameManager::instance->Explosionss) {
    Instantiate(GameManager::instance->Explosionss, target.transform().position(), target.transform().rotation());
  }
  SpendRocket();
  if (Hud::instance != nullptr) Hud::instance->ShowHitMarker();
  if (auto* body = target.GetComponent<Rigidbody>()) {
    body->AddRelativeForce(-target.transform().up() * kHitPush, ForceMode::Impulse);
  }
  // The hit part is set to a pure pitch, bounded below by its own yaw and above by 90 degrees.
  Vector3 local = target.transform().localEulerAngles();
  float pitch = local.x < local.y ? local.y : (local.x > 90 ? 90 : local.x);
  target.transform().SetLocalEulerAngles({pitch, 0, 0});
  if (mrk_XP* award = xp.get()) {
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

void BattleTankGun::LaunchTracer(Vector3 end) {
  if (!shotTracer) return;
  Object& streak = Instantiate(shotTracer, muzzlePosition(), Quaternion::identity());
  if (auto* tracer = streak.GetComponent<ShotTracer>()) tracer->Fly(muzzlePosition(), end, true);
}

void BattleTankGun::SpendRocket() {
  PlayShotEffects();
  --currentAmmo;
  loadingTime = 0;
}

}  // namespace tf
