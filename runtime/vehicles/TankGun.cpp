// The tank gun: loads while the tank can be controlled, and fires the package's shot along the barrel.
#include "platform/tank_controller.h"

namespace tf {

namespace {
// Set as each gun wakes and cleared as it goes, so it never points at a removed gun.
TankGun*& LastCreated() {
  static TankGun* gun = nullptr;
  return gun;
}
}  // namespace

TankGun* TankGun::lastCreated() { return LastCreated(); }

void TankGun::Awake() { LastCreated() = this; }

void TankGun::OnDestroy() {
  if (LastCreated() == this) LastCreated() = nullptr;
}

TankController* TankGun::controller() const { return GetComponentInParent<TankController>(); }

void TankGun::Update() {
  TankController* tank = controller();
  if (tank != nullptr && tank->canControl) loadingTime += Time::deltaTime();
}

Vector3 TankGun::muzzlePosition() const {
  return barrelOut ? barrelOut->transform().position() : transform().position();
}

Vector3 TankGun::muzzleDirection() const {
  return barrelOut ? barrelOut->transform().forward() : transform().forward();
}

void TankGun::ApplyRecoil() {
  Rigidbody* body = GetComponentInParent<Rigidbody>();
  if (body != nullptr && ammunition.recoilForce != 0) {
    body->AddForce(-muzzleDirection() * ammunition.recoilForce, ForceMode::Impulse);
  }
}

void TankGun::PlayShotEffects() {
  TankController* tank = controller();
  Transform& hull = tank ? tank->transform() : transform();
  if (ammunition.groundSmoke) Instantiate(ammunition.groundSmoke, hull.position(), hull.rotation());
  if (ammunition.fireSmoke) {
    Quaternion muzzleRotation = barrelOut ? barrelOut->transform().rotation() : transform().rotation();
    Instantiate(ammunition.fireSmoke, muzzlePosition(), muzzleRotation);
  }
  if (ammunition.fireSound) {
    // A short-lived source of its own, so that shots in quick succession do not cut each other off.
    Object& sound = gameObject().engine().CreateObject("FireSound", &transform());
    auto& source = sound.AddComponent<AudioSource>();
    source.positional = true;
    source.minDistance = kFireSoundMinDistance;
    source.maxDistance = kFireSoundMaxDistance;
    source.PlayOneShot(ammunition.fireSound, 1);
    Destroy(sound, ammunition.fireSound->length + 0.1f);
  }
}

void TankGun::Fire() {
  if (!loaded() || currentAmmo <= 0) return;
  ApplyRecoil();
  PlayShotEffects();
  RaycastQuery query;
  query.origin = muzzlePosition();
  query.direction = muzzleDirection();
  query.maxDistance = rayCastDistance;
  TankController* tank = controller();
  query.ignoreTree = tank ? &tank->gameObject() : &gameObject();
  lastShotHit_ = Physics::Raycast(query, lastHit_);
  --currentAmmo;
  loadingTime = 0;
}

}  // namespace tf
