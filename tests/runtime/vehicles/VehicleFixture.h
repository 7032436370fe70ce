#pragma once
// The test arena on real Bullet and Detour, for driving tanks about.

#include <cmath>

#include "platform/input.h"
#include "support/ArenaFixture.h"
#include "support/TestTank.h"

namespace tf::testing {

class VehicleFixture : public ArenaFixture {
 protected:
  static float Heading(const Object& object) { return object.transform().eulerAngles().y; }
  static Vector3 Position(const Object& object) { return object.transform().position(); }
  static float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

}  // namespace tf::testing
