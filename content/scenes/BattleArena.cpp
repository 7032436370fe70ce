// The level set-ups and the themes. A set-up carries the level's settings, its arena (floor, walls
// and blocks, solid for the tanks and the navigation mesh), the spawn points and the starting
// enemies; a theme only dresses the ground.
#include <array>

#include "content/scenes/BattleBuilders.h"
#include "game/battle/AiManager.h"
#include "game/battle/LevelManager.h"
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
  ground.SetTag("Ground");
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

// Spawn points face the player's end of the arena.
Quaternion FacingSouth(Vector3 from) {
  Vector3 towards = Vector3{kPlayerStart.x, 0, kPlayerStart.z} - from;
  return Quaternion::LookRotation(towards.sqrMagnitude() > 1e-4f ? towards : Vector3{0, 0, -1});
}

}  // namespace

Object& BuildLevelSetup(Engine& engine, const LevelSetup& level, Transform* parent) {
  engine.BeginConstruction();
  Object& root = engine.CreateObject("Level" + std::to_string(level.number), parent);
  BuildArena(engine, level, &root.transform());
  auto& settings = root.AddComponent<LevelManager>();
  settings.levelScore = level.levelScore;
  settings.enemyBlastTarget = level.enemyBlastTarget;
  settings.captureFlagTargets = level.captureFlagTargets;
  auto& spawner = root.AddComponent<AiManager>();
  Object& points = engine.CreateObject("SpawnPoints", &root.transform());
  int n = 0;
  for (Vector3 at : level.spawnPoints) {
    Object& point = engine.CreateObject("SpawnPoint" + std::to_string(++n), &points.transform());
    point.transform().SetPosition(at);
    point.transform().SetRotation(FacingSouth(at));
    spawner.aiPosses.push_back(&point);
  }
  Object& enemies = engine.CreateObject("AiCars", &root.transform());
  for (int i = 0; i < level.startingEnemies && !level.spawnPoints.empty(); ++i) {
    Vector3 at = level.spawnPoints[static_cast<size_t>(i) % level.spawnPoints.size()];
    settings.AiCars.push_back(
        &BuildEnemyTank(engine, "AiCar" + std::to_string(i + 1), at, FacingSouth(at), &enemies.transform(), i));
  }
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
  root.SetActive(false);
  engine.EndConstruction();
  return root;
}

}  // namespace tf
