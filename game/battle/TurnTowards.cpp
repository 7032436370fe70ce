/*
 * Rotates a vector about its cross product with the target, up to the limit.
 */
#include "game/battle/TurnTowards.h"

namespace tf {

Vector3 TurnTowards(Vector3 from, Vector3 to, float maxRadians) {
  if (to.sqrMagnitude() < 1e-12f) return from;
  const float maxDegrees = maxRadians * Mathf::Rad2Deg;
  const float angle = Vector3::Angle(from, to);
  if (angle <= maxDegrees) return to.normalized() * from.magnitude();
  Vector3 axis = Vector3::Cross(from, to);
  // Opposite vectors give a cross product near zero, which cannot serve as an axis.
  if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::up();
  return Quaternion::AngleAxis(maxDegrees, axis.normalized()) * from;
}

}  // namespace tf
