#pragma once
// Turning a direction towards another by a limited angle, for turrets and decorative objects that
// follow a target at a set rate instead of snapping onto it.

#include "platform/math.h"

namespace tf {

// `from` turned towards `to` by at most `maxRadians`, its length kept. Opposite directions swing
// round the world's up axis, so a turret facing away turns level.
Vector3 TurnTowards(Vector3 from, Vector3 to, float maxRadians);

}  // namespace tf
