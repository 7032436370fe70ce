/*
 * Trails the chosen tank and looks down-range past it. Start takes the tagged player tank and runs
 * one LateUpdate straight away. Each LateUpdate settles the target, applies the mouse turn, eases
 * the camera towards its place behind the tank and then aims it, with one direction serving both
 * steps.
 */
#include "game/battle/BattleCamera.h"

#include <cmath>

#include "game/battle/GameManager.h"
#include "game/state/GameData.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/tags.h"

namespace tf {

void BattleCamera::Start() {
  SetTarget(gameObject().engine().FindWithTag(tags::kPlayerCar));
  if (target) {
    height = eyeHeight - RideHeight();
    ResetView();
  }
  LateUpdate();
}

float BattleCamera::RideHeight() const {
  if (!target) return 0;
  const auto* hull = target->GetComponent<BoxCollider>();
  return hull != nullptr ? hull->size.value().y / 2 : 0;
}

void BattleCamera::TurnViewWithTheMouse() {
  if (!Input::GetKey(KeyCode::Mouse1)) return;
  aimYaw += Input::GetAxis(InputAxes::kMouseX) * degreesPerMouseUnit;
  // Wraps the turn into -180 to 180 degrees, so 190 becomes -170.
  aimYaw = std::remainder(aimYaw, 360.0f);
}

Vector3 BattleCamera::AimDirection() const {
  Vector3 ahead = target->transform().forward();
  ahead.y = 0;
  // A hull pointing straight up or down has no heading along the ground, so world forward stands
  // in.
  ahead = ahead.sqrMagnitude() > 1e-6f ? ahead.normalized() : Vector3::forward();
  return Quaternion::Euler(0, aimYaw, 0) * ahead;
}

void BattleCamera::LateUpdate() {
  if (!target) return;
  if (target->GetComponentInParent<Rigidbody>() == nullptr) {
    // The package's rule: a target without a body gives way to the chosen tank.
    target = ChooseTarget(target.get());
    ResetView();
    if (!target) return;
  }
  TurnViewWithTheMouse();
  const Vector3 tank = target->transform().position();
  const Vector3 ahead = AimDirection();
  const float ride = RideHeight();
  const Vector3 behind = tank - ahead * distance + Vector3::up() * (eyeHeight - ride);
  // The exponential keeps the easing independent of frame rate; a zero time step gives 0 and
  // leaves the camera where it is.
  float blend = 1 - std::exp(-followSharpness * Time::deltaTime());
  transform().SetPosition(Vector3::Lerp(transform().position(), behind, blend));
  transform().LookAt(tank + ahead * aimAhead + Vector3::up() * (aimHeight - ride));
}

Object* BattleCamera::ChooseTarget(Object* offered) {
  GameManager* match = GameManager::instance;
  if (match == nullptr) return offered;
  // Saved numbers count from 1, so car 3 is entry 2.
  int index = GameData::GetSelectedCar() - 1;
  if (index < 0 || index >= static_cast<int>(match->playerCars.size())) return offered;
  Object* chosen = match->playerCars[static_cast<size_t>(index)].get();
  return chosen != nullptr ? chosen : offered;
}

}  // namespace tf
