#pragma once
// The physics world on Bullet: install it with engine.SetService<PhysicsWorld>(MakeBulletPhysicsWorld())
// before the scene's bodies and colliders become active.

#include <memory>

#include "platform/physics.h"

namespace tf {

std::unique_ptr<PhysicsWorld> MakeBulletPhysicsWorld();

}  // namespace tf
