// The level set-ups and the themes. A set-up carries the level's settings, its arena (floor, walls
// and blocks, solid for the tanks and the navigation mesh), the spawn points and the starting
// enemies, the rocket crates' markers and spawner and the shield crates; a theme only dresses the
// world around it: ground, sky, fog and light, a ring of trees or rocks, fences, a windmill and a
// searchlight that follows the battle camera. Walls and cover look like what they are: stone walls
// round the arena, and concrete bunkers, houses, rock piles and crate stacks for the blocks.
#include <algorithm>
#include <array>

#include "content/scenes/BattleBuilders.h"
#include "content/scenes/TankLook.h"
#include "game/battle/AiManager.h"
#include "game/battle/InGamePowerManager.h"
#include "game/battle/LevelManager.h"
#include "game/battle/ObjectRotate.h"
#include "game/battle/RotateTowardsExample.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/tags.h"

namespace tf {
namespace {

constexpr float kWallHeight = 4;

Object& SolidBox(Engine& engine, const std::string& name, Transform* parent, Vector3 position, Vector3 size,
                 Color color, bool visible, const std::string& model = "props/wall.glb") {
  Object& box = engine.CreateObject(name, parent);
  box.transform().SetPosition(position);
  box.AddComponent<BoxCollider>().size = size;
  if (visible) ModelPiece("Mesh", model, &box.transform(), {0, 0, 0}, size, color);
  return box;
}

// A stack of crates filling a block, two high, at most three a side.
void CrateStack(Transform* block, Vector3 size) {
  int across = std::clamp(static_cast<int>(size.x / 2.5f + 0.5f), 1, 3);
  int deep = std::clamp(static_cast<int>(size.z / 2.5f + 0.5f), 1, 3);
  Vector3 crate{size.x / static_cast<float>(across), size.y / 2, size.z / static_cast<float>(deep)};
  int n = 0;
  for (int i = 0; i < across; ++i) {
    for (int j = 0; j < deep; ++j) {
      for (int k = 0; k < 2; ++k) {
        // A gap here and there on the top row, so a stack does not read as one box.
        if (k == 1 && (i + j * 2 + n) % 4 == 3) continue;
        Vector3 at{-size.x / 2 + crate.x * (static_cast<float>(i) + 0.5f),
                   -size.y / 2 + crate.y * (static_cast<float>(k) + 0.5f),
                   -size.z / 2 + crate.z * (static_cast<float>(j) + 0.5f)};
        float shade = 0.85f + 0.05f * static_cast<float>((i + j + k) % 3);
        ModelPiece("Crate" + std::to_string(++n), "props/crate.glb#Crate", block, at, crate * 0.97f,
                   {shade, shade, shade, 1});
      }
    }
  }
}

// Cover of four kinds in turn, each filling its block's collider.
void BuildBlock(Engine& engine, int n, const ArenaBlock& b, Transform* parent) {
  const Vector3 size{b.width, 4, b.depth};
  const Vector3 at{b.x, 2, b.z};
  switch (n % 4) {
    case 1:
      SolidBox(engine, "Block" + std::to_string(n), parent, at, size, Color::white(), true, "props/concrete.glb");
      break;
    case 2:
      SolidBox(engine, "Block" + std::to_string(n), parent, at, size, Color::white(), true, "props/building.glb");
      break;
    case 3: {
      Object& block = SolidBox(engine, "Block" + std::to_string(n), parent, at, size, {}, false);
      ModelPiece("Mesh", "props/rock.glb#Rock", &block.transform(), {0, -0.3f, 0}, size * 1.12f, Color::white());
      break;
    }
    default: {
      Object& block = SolidBox(engine, "Block" + std::to_string(n), parent, at, size, {}, false);
      CrateStack(&block.transform(), size);
      break;
    }
  }
}

void BuildArena(Engine& engine, const LevelSetup& level, Transform* parent) {
  const float size = level.arenaSize;
  const float half = size / 2;
  Object& ground = SolidBox(engine, "Ground", parent, {0, -0.5f, 0}, {size, 1, size}, {}, false);
  ground.SetTag(tags::kGround);
  ground.SetLayer(Layers::kGround);
  const Color wall{0.95f, 0.92f, 0.88f, 1};
  const float y = kWallHeight / 2;
  SolidBox(engine, "WallNorth", parent, {0, y, half}, {size, kWallHeight, 1}, wall, true);
  SolidBox(engine, "WallSouth", parent, {0, y, -half}, {size, kWallHeight, 1}, wall, true);
  SolidBox(engine, "WallEast", parent, {half, y, 0}, {1, kWallHeight, size}, wall, true);
  SolidBox(engine, "WallWest", parent, {-half, y, 0}, {1, kWallHeight, size}, wall, true);
  int n = 0;
  for (const ArenaBlock& b : level.blocks) BuildBlock(engine, ++n, b, parent);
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
  lamp.GetComponent<MeshRenderer>()->material.emission = 1;
  auto& turn = lamp.AddComponent<RotateTowardsExample>();
  turn.target = parent.gameObject().engine().FindObject("BattleCamera");
  turn.speed = 0.6f;
}

// A theme's look: its ground, its sky and air, the colour of its light, and what grows around.
struct ThemeLook {
  const char* ground;
  Color groundTint;
  Color skyTop, skyHorizon, fog;
  float fogStart, fogEnd, sunSize;
  Color sunTint, ambient;
  const char* tree;  // the ring's plants, between rocks
  Color treeTint;
  Color dressing;  // windmill and searchlight mast
  Color dust;      // thrown up by the tracks: earth, sand, powder snow, grit
};

// Green fields at noon, desert under a hot sun, a snowfield in pale light, a city at night.
const std::array<ThemeLook, 4> kThemes{{
    {"ground/grass.glb",
     {1, 1, 1, 1},
     {0.3f, 0.5f, 0.85f, 1},
     {0.78f, 0.86f, 0.93f, 1},
     {0.74f, 0.82f, 0.88f, 1},
     70,
     260,
     0.035f,
     {1, 0.97f, 0.9f, 1},
     {0.36f, 0.4f, 0.46f, 1},
     "props/tree.glb#Tree",
     {1, 1, 1, 1},
     {0.45f, 0.36f, 0.28f, 1},
     {0.52f, 0.44f, 0.32f, 0.45f}},
    {"ground/sand.glb",
     {1, 1, 1, 1},
     {0.36f, 0.55f, 0.82f, 1},
     {0.93f, 0.85f, 0.7f, 1},
     {0.9f, 0.82f, 0.68f, 1},
     60,
     230,
     0.045f,
     {1.1f, 0.98f, 0.82f, 1},
     {0.45f, 0.4f, 0.36f, 1},
     "props/broadleaf.glb#Tree",
     {0.95f, 0.9f, 0.7f, 1},
     {0.7f, 0.55f, 0.38f, 1},
     {0.86f, 0.74f, 0.54f, 0.5f}},
    {"ground/snow.glb",
     {1, 1, 1, 1},
     {0.5f, 0.6f, 0.75f, 1},
     {0.86f, 0.88f, 0.92f, 1},
     {0.84f, 0.86f, 0.9f, 1},
     40,
     190,
     0.02f,
     {0.85f, 0.88f, 0.95f, 1},
     {0.46f, 0.5f, 0.58f, 1},
     "props/tree.glb#Tree",
     {0.75f, 0.85f, 0.85f, 1},
     {0.5f, 0.52f, 0.58f, 1},
     {0.95f, 0.97f, 1, 0.55f}},
    {"ground/asphalt.glb",
     {1, 1, 1, 1},
     {0.03f, 0.04f, 0.1f, 1},
     {0.14f, 0.15f, 0.24f, 1},
     {0.1f, 0.11f, 0.17f, 1},
     35,
     170,
     0.0f,
     {0.45f, 0.5f, 0.7f, 1},
     {0.18f, 0.2f, 0.28f, 1},
     "props/building.glb#Building",
     {0.7f, 0.7f, 0.75f, 1},
     {0.25f, 0.25f, 0.3f, 1},
     {0.4f, 0.4f, 0.42f, 0.4f}},
}};

// A ring of plants and rocks outside the walls, and fences between them.
void BuildDressing(Transform& root, const ThemeLook& look) {
  for (int i = 0; i < 30; ++i) {
    float angle = static_cast<float>(i) * 12.0f + static_cast<float>(i % 4) * 3.0f;
    float distance = 84.0f + static_cast<float>((i * 7) % 5) * 6;
    Vector3 at = Quaternion::Euler(0, angle, 0) * Vector3{0, 0, distance};
    bool rock = i % 3 == 2;
    float height = rock ? 2.5f + static_cast<float>(i % 4) : 7 + static_cast<float>((i * 5) % 4) * 2;
    float width = rock ? height * 1.8f : height * 0.55f;
    Object& piece =
        CreatePrimitive(rock ? PrimitiveType::Sphere : PrimitiveType::Cone, "Dressing" + std::to_string(i + 1), &root);
    piece.transform().SetLocalPosition({at.x, height / 2 - (rock ? 0.4f : 0), at.z});
    piece.transform().SetLocalScale({width, height, width});
    piece.transform().SetLocalEulerAngles({0, angle * 3, 0});
    auto* renderer = piece.GetComponent<MeshRenderer>();
    renderer->model = rock ? "props/rock.glb#Rock" : look.tree;
    renderer->material.color = rock ? Color::white() : look.treeTint;
  }
  for (int i = 0; i < 8; ++i) {
    float angle = 22.5f + static_cast<float>(i) * 45;
    Vector3 at = Quaternion::Euler(0, angle, 0) * Vector3{0, 0, 76};
    Object& fence = CreatePrimitive(PrimitiveType::Box, "Fence" + std::to_string(i + 1), &root);
    fence.transform().SetLocalPosition({at.x, 0.75f, at.z});
    fence.transform().SetLocalScale({10, 1.5f, 0.3f});
    fence.transform().SetLocalEulerAngles({0, angle + 90, 0});
    fence.GetComponent<MeshRenderer>()->model = "props/fence.glb#Fence";
  }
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
  int i = 0;
  for (Vector3 at : level.StartingPoints()) {
    settings.AiCars.push_back(&BuildEnemyTank(engine, "AiCar" + std::to_string(i + 1), at, FacingSouth(at),
                                              &enemies.transform(), i, enemyTuning));
    ++i;
  }
  BuildCrates(engine, level, root);
  root.SetActive(false);
  engine.EndConstruction();
  return root;
}

namespace {
const ThemeLook& LookOf(int theme) { return kThemes[static_cast<size_t>(std::max(theme - 1, 0)) % kThemes.size()]; }
}  // namespace

void ApplyThemeAir(Atmosphere& air, int theme) {
  const ThemeLook& look = LookOf(theme);
  air.skyTop = look.skyTop;
  air.skyHorizon = look.skyHorizon;
  air.fogColour = look.fog;
  air.fogStart = look.fogStart;
  air.fogEnd = look.fogEnd;
  air.sunSize = look.sunSize;
  air.sunTint = look.sunTint;
  air.ambient = look.ambient;
  air.dust = look.dust;
}

ThemeProps ThemePropsOf(int theme) {
  const ThemeLook& look = LookOf(theme);
  return {look.ground, look.groundTint, look.tree, look.treeTint};
}

Object& BuildTheme(Engine& engine, int number, Transform* parent) {
  const ThemeLook& look = LookOf(number);
  engine.BeginConstruction();
  Object& root = engine.CreateObject("Theme" + std::to_string(number), parent);
  Object& ground = CreatePrimitive(PrimitiveType::Plane, "GroundLook", &root.transform());
  ground.transform().SetLocalScale({20, 1, 20});
  auto* groundLook = ground.GetComponent<MeshRenderer>();
  groundLook->model = look.ground;
  groundLook->material.color = look.groundTint;
  groundLook->material.mainTextureScale = {40, 40};  // one picture every five metres
  groundLook->castShadows = false;                   // it would only fill the shadow map
  ApplyThemeAir(root.AddComponent<Atmosphere>(), number);
  BuildDressing(root.transform(), look);
  BuildWindmill(root.transform(), look.dressing);
  BuildSearchlight(root.transform(), look.dressing);
  root.SetActive(false);
  engine.EndConstruction();
  return root;
}

}  // namespace tf
