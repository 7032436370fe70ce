#pragma once
// A window on the Bullet world's work: the state it steps from and the rays it casts. The overhead
// benchmark records a battle through it and replays the same work in a world with only Bullet.

#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"

namespace tf {

class BulletStepObserver {
 public:
  virtual ~BulletStepObserver() = default;
  // Right before stepSimulation, once every body, shape and force of the step is in place.
  virtual void BeforeStep(const btDiscreteDynamicsWorld& world, float dt) = 0;
  // A ray test as the world hands it to Bullet; `all` when every hit is kept.
  virtual void OnRay(const btVector3& from, const btVector3& to, bool all) = 0;
  // While that ray is tested: an object its filter turns away before Bullet tests the shapes.
  virtual void OnRayRefused(const btCollisionObject& object) = 0;
};

// Starts (or, with null, stops) watching a world made by MakeBulletPhysicsWorld; false for any
// other world.
bool ObserveBulletSteps(PhysicsWorld& world, BulletStepObserver* observer);

}  // namespace tf
