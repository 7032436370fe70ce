/*
 * Turns an enemy turret onto its target each frame and fires rockets from a small stock. Shoot
 * takes one from `bullet` and books AssignBullet, which sets the stock anew; when to shoot is left
 * to the caller.
 */
#include "game/battle/AiLauncher.h"

#include <string>

#include "game/battle/TurnTowards.h"
#include "game/state/GameData.h"
#include "platform/render.h"
#include "platform/tags.h"

namespace tf {

void AiLauncher::Awake() {
  // The vehicle's collision dents leave the turret's shape alone: its first mesh, the turret's own
  // or the first one below it.
  if (turret) {
    if (auto* mesh = turret->GetComponentInChildren<MeshRenderer>(true)) mesh->gameObject().SetTag(tags::kTurretObject);
  }
  if (turretBase) turretBase->SetTag(tags::kTurretObject);
}

void AiLauncher::Start() { Invoke(&AiLauncher::AssignBullet, kFirstLoadDelay); }

// Assigning drops unspent rockets: with 3 in stock and one fired, the reload leaves 1, not 3.
void AiLauncher::AssignBullet() { bullet = GameData::GetSelectedLevel() == 1 ? 0 : 1; }

void AiLauncher::Shoot() {
  if (bullet < 1) return;
  --bullet;
  Invoke(&AiLauncher::AssignBullet, kReloadTime);
  if (!rocketTemplate) return;
  Transform& muzzle = rocketPosition ? rocketPosition->transform() : transform();
  Instantiate(rocketTemplate, muzzle.position(), muzzle.rotation());
  Log::Info("enemy " + gameObject().name() + " fired a rocket, " + std::to_string(bullet) + " left");
}

void AiLauncher::Update() { AimTurret(); }

void AiLauncher::AimTurret() {
  if (!turret) return;
  Transform& t = turret->transform();
  Object* aim = target.get();
  if (aim == nullptr) {
    // Without a target the turret snaps to its rest position on the hull, with no gradual turn.
    t.SetLocalRotation(Quaternion::identity());
    return;
  }
  Vector3 direction = aim->transform().position() - t.position();
  // A target at the turret's own position gives no direction to turn to.
  if (direction.sqrMagnitude() < 1e-8f) return;
  // Scaling by frame time keeps the rate steady: 2 radians per second over 0.02 seconds allows
  // 0.04 radians.
  Vector3 forward = TurnTowards(t.forward(), direction, speed * Time::deltaTime());
  t.SetRotation(Quaternion::LookRotation(forward, Vector3::up()));
}

}  // namespace tf
