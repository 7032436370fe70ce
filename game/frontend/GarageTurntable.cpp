#include "game/frontend/GarageTurntable.h"

namespace tf {

void GarageTurntable::Start() { SetYaw(restingYaw); }

void GarageTurntable::SetYaw(float degrees) {
  if (stand) stand->transform().SetLocalEulerAngles({0, degrees, 0});
}

void GarageTurntable::Update() {
  if (animator && animator->ConsumeTrigger(kTrigger)) turnLeft_ = kTurnSeconds;
  if (turnLeft_ <= 0) return;
  turnLeft_ -= Time::deltaTime();
  if (turnLeft_ <= 0) {
    turnLeft_ = 0;
    SetYaw(restingYaw);
    return;
  }
  // Eases in and out: slow at the start and the end of the turn.
  float t = 1 - turnLeft_ / kTurnSeconds;
  float eased = t * t * (3 - 2 * t);
  SetYaw(restingYaw + 360.0f * eased);
}

}  // namespace tf
