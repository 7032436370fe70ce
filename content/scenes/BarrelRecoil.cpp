// Barrel recoil from the gun's loading clock: it restarts from zero at each shot.
#include "content/scenes/BarrelRecoil.h"

#include <algorithm>

#include "platform/tank_controller.h"

namespace tf {

void BarrelRecoil::Start() {
  gun_ = GetComponent<TankGun>();
  if (Object* b = barrel.get()) rest_ = b->transform().localPosition();
  if (TankGun* gun = gun_.get()) lastLoading_ = gun->loadingTime;
}

void BarrelRecoil::Update() {
  TankGun* gun = gun_.get();
  Object* b = barrel.get();
  if (gun == nullptr || b == nullptr) return;
  if (gun->loadingTime < lastLoading_) travel_ = kick;
  lastLoading_ = gun->loadingTime;
  if (returnTime > 0) travel_ = std::max(0.0f, travel_ - kick * Time::deltaTime() / returnTime);
  b->transform().SetLocalPosition(rest_ - Vector3::forward() * travel_);
}

}  // namespace tf
