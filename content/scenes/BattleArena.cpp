// The level set-ups and the themes. A set-up carries the level's settings, its arena (floor, walls
// and blocks, solid for the tanks and the navigation mesh), the spawn points and the starting
// enemies, the rocket crates' markers and spawner and the shield crates; a theme only dresses the
// ground, with a windmill and a searchlight that follows the battle camera.
#include <array>

#include "content/scenes/BattleBuilders.h"
#include "game/Tags.h"
#include "game/battle/AiManager.h"
#include "game/battle/InGamePowerManager.h"
#include "game/battle/LevelManager.h"
#include "game/battle/ObjectRotate.h"
#include "game/battle/RotateTowardsExample.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace tf {
namespace {

constexpr float kWallHeight = 4;

Object& SolidBox(Engine& engine, const std::string& name, Transform* parent, Vector3 position, Vector3 size,
                 Color color, bool visible) {
  Object& box = engine.CreateObject(name, parent);
  box.transform().SetPosition(position);
  box.AddComponent<BoxCollider>().size = size;
  if (visible) {
    Object& look = CreatePrimitive(PrimitiveType::Box, "Mesh", &box.transform());
    look.transform().SetLocalScale(size);
    look.GetComponent<MeshRenderer>()->material.color = color;
  }
  return box;
}

void BuildArena(Engine& engine, const LevelSetup& level, Transform* parent) {
  const float size = level.arenaSize;
  const float half = size / 2;
  Object& ground = SolidBox(engine, "Ground", parent, {0, -0.5f, 0}, {size, 1, size}, {}, false);
  ground.SetTag(tags::kGround);
  ground.SetLayer(Layers::kGround);
  const Color wall{0.42f, 0.40f, 0.36f, 1};
  const float y = kWallHeight / 2;
  SolidBox(engine, "WallNorth", parent, {0, y, half}, {size, kWallHeight, 1}, wall, true);
  SolidBox(engine, "WallSouth", parent, {0, y, -half}, {size, kWallHeight, 1}, wall, true);
  SolidBox(engine, "WallEast", parent, {half, y, 0}, {1, kWallHeight, size}, wall, true);
  SolidBox(engine, "WallWest", parent, {-half, y, 0}, {1, kWallHeight, size}, wall, true);
  int n = 0;
  for (const ArenaBlock& b : level.blocks) {
    SolidBox(engine, "Block" + std::to_string(++n), parent, {b.x, 2, b.z}, {b.width, 4, b.depth},
             {0.55f, 0.50f, 0.42f, 1}, true);
  }
}

// A windmill far beyond the north wall, outside the ring of dressing; its sails face south, towards the arena, and turn
// about Z.
void BuildWindmill(Transform& parent, Color color) {
  Object& tower = CreatePrimitive(PrimitiveType::Cylinder, "Windmill", &parent);
  tower.transform().SetLocalPosition({0, 8, 104});
  tower.transform().SetLocalScale({3, 8, 3});
  tower.GetComponent<MeshRenderer>()->material.color = color;
  Object& sails = Object::Create("Sails", &parent);
  sails.transform().SetLocalPosition({0, 16, 102});
  sails.AddComponent<ObjectRotate>();
  for (int i = 0; i < 2; ++i) {
    Object& sail = CreatePrimitive(PrimitiveType::Box, "Sail" + std::to_string(i + 1), &sails.transform());
    sail.transform().SetLocalScale(i == 0 ? Vector3{14, 1.2f, 0.2f} : Vector3{1.2f, 14, 0.2f});
    sail.GetComponent<MeshRenderer>()->material.color = {0.85f, 0.82f, 0.75f, 1};
  }
}

// A searchlight on a mast outside the west wall that slowly swings round to the battle camera,
// and so keeps roughly on the player.
void BuildSearchlight(Transform& parent, Color color) {
  Object& mast = CreatePrimitive(PrimitiveType::Cylinder, "SearchlightMast", &parent);
  mast.transform().SetLocalPosition({-76, 5, -10});
  mast.transform().SetLocalScale({1, 5, 1});
  mast.GetComponent<MeshRenderer>()->material.color = color;
  Object& lamp = CreatePrimitive(PrimitiveType::Box, "Searchlight", &parent);
  lamp.transform().SetLocalPosition({-76, 10.5f, -10});
  lamp.transform().SetLocalScale({1.4f, 1.4f, 2.2f});
  lamp.GetComponent<MeshRenderer>()->material.color = {1, 0.95f, 0.7f, 1};
  auto& turn = lamp.AddComponent<RotateTowardsExample>();
  turn.target = parent.gameObject().engine().FindObject("BattleCamera");
  turn.speed = 0.6f;
}

// Spawn points face the player's end of the arena.
Quaternion FacingSouth(Vector3 from) {
  Vector3 towards = Vector3{kPlayerStart.x, 0, kPlayerStart.z} - from;
  return Quaternion::LookRotation(towards.sqrMagnitude() > 1e-4f ? towards : Vector3{0, 0, -1});
}

void BuildCrates(Engine& engine, const LevelSetup& level, Object& root) {
  auto& crates = root.AddComponent<InGamePowerManager>();
  crates.rocketPower = RocketCrateTemplate();
  crates.nextRocketPowerTime = level.nextCrateSeconds;
  Object& markers = engine.CreateObject("RocketPosses", &root.transform());
  int n = 0;
  for (Vector3 at : level.crateMarkers) {
    Object& marker = engine.CreateObject("RocketPos" + std::to_string(++n), &markers.transform());
    marker.transform().SetPosition({at.x, kCrateDropHeight, at.z});
    crates.rocketPosses.push_back(&marker);
  }
  for (Vector3 at : level.shieldCrates) BuildShieldCrate(engine, at, &root.transform());
}

}  // namespace

Object& BuildLevelSetup(Engine& engine, const LevelSetup& level, const EnemyTuning& enemyTuning, Transform* parent) {
  engine.BeginConstruction();
  Object& root = engine.CreateObject("Level" + std::to_string(level.number), parent);
  BuildArena(engine, level, &root.transform());
  BuildMinimapMarkers(engine, level, &root.transform());
  auto& settings = root.AddComponent<LevelManager>();
  settings.levelScore = level.levelScore;
  settings.enemyBlastTarget = level.enemyBlastTarget;
  settings.captureFlagTargets = level.captureFlagTargets;
  settings.timeAndRockets = {static_cast<float>(level.timeMinutes), static_cast<float>(level.timeSeconds),
                             level.startingRockets};
  auto& spawner = root.AddComponent<AiManager>();
  Object& points = engine.CreateObject("SpawnPoints", &root.transform());
  int n = 0;
  for (Vector3 at : level.spawnPoints) {
    Object& point = engine.CreateObject("SpawnPoint" + std::to_string(++n), &points.transform());
    point.transform().SetPosition({at.x, kEnemyRideHeight, at.z});
    point.transform().SetRotation(FacingSouth(at));
    spawner.aiPosses.push_back(&point);
  }
  Object& enemies = engine.CreateObject("AiCars", &root.transform());
  for (int i = 0; i < level.startingEnemies && !level.spawnPoints.empty(); ++i) {
    Vector3 at = level.spawnPoints[static_cast<size_t>(i) % level.spawnPoints.size()];
    settings.AiCars.push_back(&BuildEnemyTank(engine, "AiCar" + std::to_string(i + 1), at, FacingSouth(at),
                                              &enemies.transform(), i, enemyTuning));
  }
  BuildCrates(engine, level, root);
  root.SetActive(false);
  engine.EndConstruction();
  return root;
}

Object& BuildTheme(Engine& engine, int number, Transform* parent) {
  static constexpr std::array<Color, 4> kGround{
      {{0.42f, 0.55f, 0.30f, 1}, {0.76f, 0.66f, 0.45f, 1}, {0.85f, 0.88f, 0.92f, 1}, {0.30f, 0.32f, 0.36f, 1}}};
  static constexpr std::array<Color, 4> kDressing{
      {{0.20f, 0.38f, 0.18f, 1}, {0.60f, 0.45f, 0.30f, 1}, {0.55f, 0.60f, 0.68f, 1}, {0.18f, 0.18f, 0.22f, 1}}};
  const size_t t = static_cast<size_t>(number - 1) % kGround.size();
  engine.BeginConstruction();
  Object& root = engine.CreateObject("Theme" + std::to_string(number), parent);
  Object& ground = CreatePrimitive(PrimitiveType::Plane, "GroundLook", &root.transform());
  ground.transform().SetLocalScale({20, 1, 20});
  ground.GetComponent<MeshRenderer>()->material.color = kGround[t];
  // A ring of trees or rocks outside the walls.
  for (int i = 0; i < 24; ++i) {
    float angle = static_cast<float>(i) * 15.0f;
    Vector3 at = Quaternion::Euler(0, angle, 0) * Vector3{0, 0, 82.0f + static_cast<float>(i % 3) * 6};
    Object& piece = CreatePrimitive(i % 2 == 0 ? PrimitiveType::Cone : PrimitiveType::Cylinder,
                                    "Dressing" + std::to_string(i + 1), &root.transform());
    float height = 4 + static_cast<float>(i % 4) * 1.5f;
    piece.transform().SetLocalPosition({at.x, height / 2, at.z});
    piece.transform().SetLocalScale({3, height, 3});
    piece.GetComponent<MeshRenderer>()->material.color = kDressing[t];
  }
  BuildWindmill(root.transform(), kDressing[t]);
  BuildSearchlight(root.transform(), kDressing[t]);
  root.SetActive(false);
  engine.EndConstruction();
  return root;
}

}  // namespace tf
