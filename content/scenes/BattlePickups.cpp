// The arena's crates: a rocket crate drops in as a wooden box and lies as a rocket once landed; a
// shield crate stands on the ground from the level's start. Both are light bodies the tanks take
// on first touch, with a burst of glints in the crate's colour.
#include "content/scenes/BattleBuilders.h"
#include "content/scenes/BattleEffects.h"
#include "game/battle/CollectableObject.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace tf {
namespace {

constexpr float kCrateSide = 1.4f;

Object& Look(const std::string& model, const std::string& name, Transform* parent, Vector3 scale, Color color) {
  Object& look = CreatePrimitive(PrimitiveType::Box, name, parent);
  look.transform().SetLocalScale(scale);
  auto* renderer = look.GetComponent<MeshRenderer>();
  renderer->model = model;
  renderer->material.color = color;
  return look;
}

ObjectTemplate Glints(Color colour) {
  return {"CrateGlints", [colour]() -> Object& { return BuildPickupGlints("CrateGlints", colour); }};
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
            AddRocketCrateMarker(crate);
            auto& pickup = *crate.GetComponent<CollectableObject>();
            const float s = kCrateSide;
            pickup.box = &Look("props/crate.glb#Crate", "Box", &crate.transform(), {s, s, s}, Color::white());
            Object& rocket =
                Look("props/rocket.glb#Rocket", "Rocket", &crate.transform(), {0.45f, 0.45f, s}, Color::white());
            rocket.transform().SetLocalPosition({0, -s / 2 + 0.25f, 0});
            rocket.SetActive(false);
            pickup.takenEffect = Glints({1, 0.7f, 0.3f, 1});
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
  // A crate painted in the shield's blue, with a glowing badge on top.
  Look("props/crate.glb#Crate", "Box", &crate.transform(), {s, s, s}, {0.45f, 0.7f, 1, 1});
  Object& badge = Look("", "Badge", &crate.transform(), {s * 0.5f, 0.05f, s * 0.5f}, {0.4f, 0.8f, 1, 1});
  badge.transform().SetLocalPosition({0, s / 2 + 0.02f, 0});
  badge.GetComponent<MeshRenderer>()->material.emission = 0.8f;
  crate.GetComponent<CollectableObject>()->takenEffect = Glints({0.4f, 0.8f, 1, 1});
  engine.EndConstruction();
  return crate;
}

}  // namespace tf
