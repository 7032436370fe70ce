/*
 * Turns the object towards its target by a limited step each frame.
 */
#include "game/battle/RotateTowardsExample.h"

#include "game/battle/TurnTowards.h"

namespace tf {

void RotateTowardsExample::Update() {
  Object* aim = target.get();
  if (aim == nullptr) return;
  const Vector3 towards = aim->transform().position() - transform().position();
  // The step is an angle: speed 1 and a 0.02 s frame allow 0.02 radians, about 1.1 degrees.
  const Vector3 forward = TurnTowards(transform().forward(), towards, speed * Time::deltaTime());
  transform().SetRotation(Quaternion::LookRotation(forward, Vector3::up()));
}

}  // namespace tf
