#pragma once
// An engine with the Bullet world installed, and builders for the boxes and balls the tests drop.

#include <string>

#include "backends/physics_bullet/BulletPhysicsWorld.h"
#include "platform/physics.h"
#include "support/EngineFixture.h"

namespace tf::testing {

class PhysicsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().SetService<PhysicsWorld>(MakeBulletPhysicsWorld());
  }

  Object& StaticBox(const std::string& name, Vector3 position, Vector3 size, int layer = Layers::kDefault) {
    Object& object = engine().CreateObject(name);
    object.transform().SetPosition(position);
    object.SetLayer(layer);
    object.AddComponent<BoxCollider>().size = size;
    return object;
  }

  Rigidbody& BodyBox(const std::string& name, Vector3 position, Vector3 size, float mass = 1) {
    Object& object = engine().CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<BoxCollider>().size = size;
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.mass = mass;
    return body;
  }

  // Steps whole fixed steps (one 0.02 s frame each).
  void FixedSteps(int count) { engine().Step(count, Time::fixedDeltaTime()); }
};

}  // namespace tf::testing
