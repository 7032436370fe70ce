// The battle's tanks, in the looks of their hull families. The player's tank
// keeps its colliders out of ray queries, so that the shot through the centre of the view never
// meets the tank it comes from; the enemies' obstacle rays still see it. Besides its hull (the root,
// "PlayerCar") it has colliders on its tracks and turret tagged "Player": the enemies' forward and
// side rays that look for "Player" meet the tracks. An enemy's turret has a collider of its own
// tagged "AiCar", so that the shot also counts when it meets the turret over the hull.
#include <array>

#include "content/scenes/BarrelRecoil.h"
#include "content/scenes/BattleBuilders.h"
#include "content/scenes/BattleEffects.h"
#include "content/scenes/HitFeedback.h"
#include "content/scenes/SceneWidgets.h"
#include "content/scenes/TankLook.h"
#include "game/battle/AiController.h"
#include "game/battle/AiLauncher.h"
#include "game/battle/AiShield.h"
#include "game/battle/ArrowMArk.h"
#include "game/battle/BattleTankGun.h"
#include "game/battle/EnemyDriver.h"
#include "game/battle/EnemyRocket.h"
#include "game/battle/LookAt.h"
#include "game/battle/PlayerController.h"
#include "game/battle/PlayerShield.h"
#include "game/battle/TilingAnimation.h"
#include "game/progression/mrk_XP.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tags.h"
#include "platform/tank_controller.h"
#include "platform/vehicle_controller.h"

namespace tf {
namespace {

Object& Part(PrimitiveType type, const std::string& name, Transform* parent, Vector3 localPosition, Vector3 scale,
             Color color) {
  Object& part = CreatePrimitive(type, name, parent);
  part.transform().SetLocalPosition(localPosition);
  part.transform().SetLocalScale(scale);
  part.GetComponent<MeshRenderer>()->material.color = color;
  return part;
}

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A collider of its own under the tank's root, with the tank's tag for what it belongs to.
Object& ExtraCollider(Engine& engine, const std::string& name, Object& root, Vector3 localPosition, Vector3 size,
                      const std::string& tag) {
  Object& part = engine.CreateObject(name, &root.transform());
  part.transform().SetLocalPosition(localPosition);
  part.SetTag(tag);
  part.SetLayer(root.layer());
  auto& box = part.AddComponent<BoxCollider>();
  box.size = size;
  box.friction = 0;
  return part;
}

// The turret's collider sits on the hull, not on the turning turret: the turret is near square, so
// its box covers it whichever way it points.
Vector3 TurretColliderPosition(Vector3 hull) { return {0, hull.y / 2 + 0.3f, -0.2f}; }
Vector3 TurretColliderSize(Vector3 hull) { return {hull.x * 0.55f, 0.6f, hull.z * 0.38f}; }

// The player's track colliders: as long as the track looks and sticking out of the hull's sides,
// but clear of the ground, so that they never drag.
void AddPlayerColliders(Engine& engine, Object& root, Vector3 hull) {
  for (float side : {-1.0f, 1.0f}) {
    ExtraCollider(engine, side < 0 ? "TrackColliderLeft" : "TrackColliderRight", root,
                  {side * (hull.x / 2 + 0.05f), 0, 0}, {0.5f, hull.y * 0.6f, hull.z * 1.02f}, tags::kPlayer);
  }
  ExtraCollider(engine, "TurretCollider", root, TurretColliderPosition(hull), TurretColliderSize(hull), tags::kPlayer);
}

Object& Effect(const std::string& name, Transform* parent, PrimitiveType type, Vector3 scale, Color color) {
  Object& effect = Part(type, name, parent, {0, 0.5f, 0}, scale, color);
  effect.GetComponent<MeshRenderer>()->castShadows = false;
  effect.SetActive(false);
  return effect;
}

ObjectTemplate MuzzleSmoke() {
  return {"MuzzleSmoke", []() -> Object& { return BuildMuzzleBlast("MuzzleSmoke"); }};
}

// The shield: a patterned, glowing shell whose pattern breathes.
Object& Shield(Transform* parent, Vector3 size, Color colour) {
  Object& shield = Effect("CarShield", parent, PrimitiveType::Sphere, size, colour);
  auto* renderer = shield.GetComponent<MeshRenderer>();
  renderer->model = "effects/shield.glb#Shield";
  renderer->material.emission = 0.7f;
  renderer->receiveShadows = false;
  shield.AddComponent<TilingAnimation>();
  return shield;
}

Object& Wreck(Transform* parent, float size) {
  Object& wreck = BuildBurningWreck("BlastParticle", parent, size);
  wreck.SetActive(false);
  return wreck;
}

// A tank's marker on the minimap: a cone laid along the hull with its tip forward, which the camera
// overhead sees as an arrow pointing where the tank is heading.
Object& MinimapArrow(Object& root, Color color) {
  Object& arrow = Part(PrimitiveType::Cone, "RadarArrow", &root.transform(), {0, 3, 0}, {4, 6, 0.5f}, color);
  arrow.transform().SetLocalEulerAngles({90, 0, 0});
  return arrow;
}

// The enemy's life: health bar, blast, and its blinking marker on the minimap.
void BuildEnemyLife(Engine& engine, Object& root, Object& hitBox) {
  auto& ai = root.AddComponent<AiController>();
  ai.aiCollider = &hitBox;
  ai.blastParticle = &Wreck(&root.transform(), 3);
  AddWorldSound(*ai.blastParticle, "audio/explosion", true, 30, 500);
  ai.radarArrow = &MinimapArrow(root, {0.9f, 0.2f, 0.2f, 1});
  auto& blink = root.AddComponent<ArrowMArk>();
  blink.go_arrow = ai.radarArrow;
  blink.Delay = 0.5f;
  // The bar floats over the hull and turns to the battle camera. Facing the camera, the holder's
  // +x is the viewer's left, so the first segment (the last to go) sits at +x.
  Object& holder = engine.CreateObject("HealthBarHolder", &root.transform());
  holder.transform().SetLocalPosition({0, 2.4f, 0});
  holder.AddComponent<LookAt>().target = engine.FindObject("BattleCamera");
  Ref<Object>* bars[] = {&ai.bar_1, &ai.bar_2, &ai.bar_3};
  for (int i = 0; i < 3; ++i) {
    *bars[i] = &Part(PrimitiveType::Box, "HealthBar" + std::to_string(i + 1), &holder.transform(),
                     {0.7f - 0.7f * static_cast<float>(i), 0, 0}, {0.6f, 0.18f, 0.1f}, {0.2f, 0.85f, 0.25f, 1});
  }
}

constexpr std::array<Color, 4> kEnemyColours{
    {{0.55f, 0.18f, 0.15f, 1}, {0.45f, 0.42f, 0.40f, 1}, {0.25f, 0.25f, 0.30f, 1}, {0.50f, 0.35f, 0.12f, 1}}};

}  // namespace

Object& BuildPlayerTank(Engine& engine, const TankRecord& model, Transform* parent, Camera* aimCamera) {
  engine.BeginConstruction();
  Object& root = engine.CreateObject("PlayerCar" + std::to_string(model.number), parent);
  root.transform().SetPosition({kPlayerStart.x, model.hullSize.y / 2 + 0.05f, kPlayerStart.z});
  root.SetLayer(Layers::kIgnoreRaycast);
  auto& hull = root.AddComponent<BoxCollider>();
  hull.size = model.hullSize;
  hull.friction = 0;  // the tracks do the gripping
  auto& body = root.AddComponent<Rigidbody>();
  body.mass = model.mass;
  body.angularDrag = 2;
  body.centerOfMass = {0, -model.hullSize.y * 0.4f, 0};
  AddPlayerColliders(engine, root, model.hullSize);

  TankLook look =
      BuildTankLook(root.transform(), HullFamilyOf(model.number), (model.number - 1) % 5, model.hullSize, model.color);
  AddTrackMotion(root, look, model.hullSize);
  Object& turret = *look.turret;
  Object& barrelOut = engine.CreateObject("BarrelOut", &turret.transform());
  barrelOut.transform().SetLocalPosition(look.muzzle);

  auto& gun = root.AddComponent<BattleTankGun>();
  gun.barrelOut = &barrelOut;
  gun.ammunition.reloadTime = model.reloadTime;
  gun.ammunition.recoilForce = model.recoilForce;
  gun.ammunition.fireSmoke = MuzzleSmoke();
  gun.shotTracer = {"ShotTracer", []() -> Object& { return BuildShotTracer("ShotTracer"); }};
  root.AddComponent<BarrelRecoil>().barrel = look.barrel;
  gun.ammunition.fireSound = AudioClip::Load("audio/cannon_shot");
  auto& hum = root.AddComponent<EngineHum>();
  hum.idleClip = AudioClip::Load("audio/engine_idle");
  hum.driveClip = AudioClip::Load("audio/engine_drive");
  hum.fullSpeed = model.maxSpeed;
  auto& vehicle = root.AddComponent<VehicleController>();
  vehicle.drive.maxSpeed = model.maxSpeed;
  auto& tank = root.AddComponent<TankController>();
  tank.drive.maxSpeed = model.maxSpeed;
  tank.turret = &turret;
  tank.aimCamera = aimCamera;

  auto& player = root.AddComponent<PlayerController>();
  player.maximumHelath = model.health;
  player.blastParticle = &Wreck(&root.transform(), 3);
  AddWorldSound(*player.blastParticle, "audio/explosion", true, 30, 500);
  player.hitSound = &AddWorldSound(root, "audio/armour_hit", false);
  Object& arrow = MinimapArrow(root, {0.2f, 0.9f, 0.2f, 1});
  player.radarArrow = &arrow;
  root.AddComponent<HitFeedback>().camera = engine.FindObject("BattleCamera");
  auto& shield = root.AddComponent<PlayerShield>();
  shield.carShield =
      &Shield(&root.transform(), {model.hullSize.z * 1.4f, model.hullSize.z * 1.1f, model.hullSize.z * 1.4f},
              {0.35f, 0.75f, 1, 0.4f});
  AddWorldSound(*shield.carShield, "audio/shield_up", true);
  shield.shieldDownSound = &AddWorldSound(root, "audio/shield_down", false);
  root.SetActive(false);
  engine.EndConstruction();
  return root;
}

Object& BuildEnemyTank(Engine& engine, const std::string& name, Vector3 position, Quaternion rotation,
                       Transform* parent, int variant, const EnemyTuning& tuning) {
  const Vector3 hullSize{3, 1.2f, 5};
  const Color colour = kEnemyColours[static_cast<size_t>(variant) % kEnemyColours.size()];
  engine.BeginConstruction();
  Object& root = engine.CreateObject(name, parent);
  root.transform().SetPosition({position.x, kEnemyRideHeight, position.z});
  root.transform().SetRotation(rotation);
  auto& body = root.AddComponent<Rigidbody>();
  body.mass = tuning.mass;
  body.angularDrag = 2;
  body.centerOfMass = {0, -0.5f, 0};
  // The hit collider sits on a part of its own, so that a shot's push and turn act on the part and
  // not on the whole tank.
  Object& hitBox = engine.CreateObject("AiCollider", &root.transform());
  auto& hull = hitBox.AddComponent<BoxCollider>();
  hull.size = hullSize;
  hull.friction = 0;
  ExtraCollider(engine, "TurretCollider", root, TurretColliderPosition(hullSize), TurretColliderSize(hullSize),
                tags::kAiCar);
  TankLook look = BuildTankLook(root.transform(), HullFamily::Enemy, 0, hullSize, colour);
  AddTrackMotion(root, look, hullSize);
  Object& turret = *look.turret;
  Object& turretBase = Part(PrimitiveType::Cylinder, "TurretBase", &root.transform(),
                            {0, hullSize.y / 2 + 0.05f, -0.2f}, {1.9f, 0.1f, 1.9f}, Darker(colour, 0.5f));
  Object& muzzle = engine.CreateObject("RocketPosition", &turret.transform());
  muzzle.transform().SetLocalPosition(look.muzzle);
  // The obstacle rays run at wheel height, low enough to meet the lowest hull in the garage.
  Object& wheel = engine.CreateObject("FrontLeftWheel", &root.transform());
  wheel.transform().SetLocalPosition({-hullSize.x / 2, -0.2f, hullSize.z / 2 - 0.6f});

  root.AddComponent<VehicleController>();
  auto& driver = root.AddComponent<EnemyDriver>();
  driver.aiType = VehicleAiDriver::AIType::ChasePlayer;
  driver.frontLeftWheel = &wheel;
  BuildEnemyLife(engine, root, hitBox);
  auto& launcher = root.AddComponent<AiLauncher>();
  launcher.turret = &turret;
  launcher.turretBase = &turretBase;
  launcher.rocketPosition = &muzzle;
  launcher.rocketTemplate = EnemyRocketTemplate(tuning);
  launcher.speed = tuning.turretTurnRate;
  auto& shield = root.AddComponent<AiShield>();
  shield.carShield = &Shield(&root.transform(), {7, 5.5f, 7}, {1, 0.45f, 0.3f, 0.4f});
  AddWorldSound(*shield.carShield, "audio/shield_up", true);
  root.AddComponent<mrk_XP>();
  engine.EndConstruction();
  return root;
}

ObjectTemplate EnemyTankTemplate(Engine& engine, int variant, const EnemyTuning& tuning) {
  // The template lives in the battle's own objects, so the engine it captures outlives it.
  return {"AiCar", [&engine, variant, tuning]() -> Object& {
            return BuildEnemyTank(engine, "AiCar", {}, Quaternion::identity(), nullptr, variant, tuning);
          }};
}

ObjectTemplate EnemyRocketTemplate(const EnemyTuning& tuning) {
  return {"EnemyRocket", [speed = tuning.rocketSpeed, blast = ExplosionTemplate()]() -> Object& {
            Object& rocket = Object::Create("EnemyRocket");
            auto& body = rocket.AddComponent<Rigidbody>();
            body.mass = 5;
            body.useGravity = false;
            rocket.AddComponent<SphereCollider>().radius = 0.3f;
            Object& look = Part(PrimitiveType::Box, "RocketMesh", &rocket.transform(), {0, 0, 0}, {0.3f, 0.3f, 1.1f},
                                Color::white());
            look.GetComponent<MeshRenderer>()->model = "props/rocket.glb#Rocket";
            Object& exhaust = Object::Create("Exhaust", &rocket.transform());
            exhaust.transform().SetLocalPosition({0, 0, -0.6f});
            AddRocketTrail(exhaust);
            AddWorldSound(rocket, "audio/rocket_launch", true);
            auto& flight = rocket.AddComponent<EnemyRocket>();
            flight.bulletSpeed = speed;
            flight.blastParticle = blast;
            return rocket;
          }};
}

ObjectTemplate ExplosionTemplate() {
  // Read once with the template: a blast goes off with every hit, and finding and checking the file
  // each time cost more than building the blast itself.
  std::shared_ptr<AudioClip> burst = AudioClip::Load("audio/rocket_burst");
  return {"Explosion", [burst]() -> Object& {
            Object& blast = BuildExplosion("Explosion");
            AddWorldSound(blast, burst, true, 30, 500);
            return blast;
          }};
}

}  // namespace tf
