// The arena's crates: a rocket crate drops in as a wooden box and lies as a rocket once landed; a
// shield crate stands on the ground from the level's start. Both are light bodies the tanks take
// on first touch.
#include "content/scenes/BattleBuilders.h"
#include "game/battle/CollectableObject.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace tf {
namespace {

constexpr float kCrateSide = 1.4f;

Object& Look(PrimitiveType type, const std::string& name, Transform* parent, Vector3 scale, Color color) {
  Object& look = CreatePrimitive(type, name, parent);
  look.transform().SetLocalScale(scale);
  look.GetComponent<MeshRenderer>()->material.color = color;
  return look;
}

Object& Crate(const std::string& name, CollectableObject::objectType kind, Transform* parent) {
  Object& crate = Object::Create(name, parent);
  auto& body = crate.AddComponent<Rigidbody>();
  body.mass = 20;
  body.drag = 1;  // a slow drop, as if under a parachute
  crate.AddComponent<BoxCollider>().size = {kCrateSide, kCrateSide, kCrateSide};
  crate.AddComponent<CollectableObject>().typeOfObject = kind;
  return crate;
}

}  // namespace

ObjectTemplate RocketCrateTemplate() {
  return {"RocketCrate", []() -> Object& {
            Object& crate = Crate("RocketCrate", CollectableObject::objectType::rocket, nullptr);
            auto& pickup = *crate.GetComponent<CollectableObject>();
            const float s = kCrateSide;
            pickup.box = &Look(PrimitiveType::Box, "Box", &crate.transform(), {s, s, s}, {0.62f, 0.45f, 0.22f, 1});
            Object& rocket =
                Look(PrimitiveType::Cylinder, "Rocket", &crate.transform(), {0.4f, s, 0.4f}, {0.85f, 0.2f, 0.15f, 1});
            rocket.transform().SetLocalEulerAngles({90, 0, 0});
            rocket.SetActive(false);
            pickup.Rocket = &rocket;
            return crate;
          }};
}

Object& BuildShieldCrate(Engine& engine, Vector3 position, Transform* parent) {
  engine.BeginConstruction();
  Object& crate = Crate("ShieldCrate", CollectableObject::objectType::shield, parent);
  crate.transform().SetPosition({position.x, kCrateSide / 2 + 0.02f, position.z});
  crate.GetComponent<Rigidbody>()->isKinematic = true;  // it stands where the level puts it
  crate.GetComponent<BoxCollider>()->isTrigger = true;  // tanks drive over it, never wedge on it
  const float s = kCrateSide;
  Look(PrimitiveType::Box, "Box", &crate.transform(), {s, s, s}, {0.25f, 0.5f, 0.85f, 1});
  engine.EndConstruction();
  return crate;
}

}  // namespace tf
