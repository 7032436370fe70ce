#pragma once
// The test arena on real Bullet and Detour, for driving tanks about.

#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "runtime/arena/TestArena.h"
#include "runtime/arena/TestTank.h"
#include "support/EngineFixture.h"

namespace tf::testing {

class VehicleFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
    engine().SetService<NavigationService>(MakeDetourNavigation());
    arena_ = BuildTestArena(engine());
  }

  static float Heading(const Object& object) { return object.transform().eulerAngles().y; }
  static Vector3 Position(const Object& object) { return object.transform().position(); }
  static float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  TestArena arena_;
};

}  // namespace tf::testing
