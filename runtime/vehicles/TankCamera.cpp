// The follow camera: trails its target from behind and above, easing in so the view does not jitter
// with every bump of the tracks.
#include <cmath>

#include "platform/tank_controller.h"

namespace tf {

void TankCamera::SetTarget(Object* candidate) {
  target = ChooseTarget(candidate);
  ResetView();
}

Vector3 TankCamera::DesiredPosition() const {
  const Transform& t = target->transform();
  Vector3 back = t.forward();
  back.y = 0;
  back = back.sqrMagnitude() > 1e-6f ? back.normalized() : Vector3::forward();
  return t.position() - back * distance + Vector3::up() * height;
}

void TankCamera::ResetView() {
  if (!target) return;
  transform().SetPosition(DesiredPosition());
  transform().LookAt(target->transform().position() + Vector3::up() * lookHeight);
}

void TankCamera::LateUpdate() {
  if (!target) return;
  if (target->GetComponentInParent<Rigidbody>() == nullptr) {
    target = ChooseTarget(target.get());
    ResetView();
    if (!target) return;
  }
  float blend = 1 - std::exp(-followSharpness * Time::deltaTime());
  transform().SetPosition(Vector3::Lerp(transform().position(), DesiredPosition(), blend));
  transform().LookAt(target->transform().position() + Vector3::up() * lookHeight);
}

}  // namespace tf
