#pragma once
// The test arena on real Bullet and Detour: the ground, walls and blocks that paths and tanks go
// round.

#include "backends/navigation_detour/DetourNavigation.h"
#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "platform/navigation.h"
#include "support/EngineFixture.h"
#include "support/TestArena.h"

namespace tf::testing {

class ArenaFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
    engine().SetService<NavigationService>(MakeDetourNavigation());
    arena_ = BuildTestArena(engine());
  }

  TestArena arena_;
};

}  // namespace tf::testing
