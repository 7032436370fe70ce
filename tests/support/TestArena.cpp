// The test arena: ground tagged "Ground" on the Ground layer, walls and blocks on the default layer.
#include "support/TestArena.h"

#include <cmath>
#include <string>

namespace tf {

// Builds a box that is only a collider, centred on a world position. The size goes to the collider
// and not into the transform's scale, and there is no rigid body; a caller who wants one adds it
// to the returned object, which the engine owns.
Object& BuildArenaBox(Engine& engine, const std::string& name, Transform* parent, Vector3 position, Vector3 size,
                      const std::string& tag, int layer) {
  Object& box = engine.CreateObject(name, parent);
  box.transform().SetPosition(position);
  box.SetTag(tag);
  box.SetLayer(layer);
  box.AddComponent<BoxCollider>().size = size;
  return box;
}

namespace {

void BuildWalls(Engine& engine, const TestArenaOptions& o, TestArena& arena) {
  // Walls are centred on the edge of the ground and 1 thick, so their inner faces stand half a
  // unit inside it: for a size of 100, at 49.5.
  const float half = o.size / 2;
  // The centre at half the wall's height puts its foot on the ground at 0.
  const float y = o.wallHeight / 2;
  struct Wall {
    const char* name;
    Vector3 position, size;
  };
  const Wall walls[] = {
      {"WallNorth", {0, y, half}, {o.size, o.wallHeight, 1}},
      {"WallSouth", {0, y, -half}, {o.size, o.wallHeight, 1}},
      {"WallEast", {half, y, 0}, {1, o.wallHeight, o.size}},
      {"WallWest", {-half, y, 0}, {1, o.wallHeight, o.size}},
  };
  for (const Wall& w : walls) {
    arena.walls.push_back(
        &BuildArenaBox(engine, w.name, &arena.root->transform(), w.position, w.size, "Untagged", Layers::kDefault));
  }
}

void BuildBlocks(Engine& engine, TestArena& arena) {
  struct Block {
    const char* name;
    Vector3 position, size;
  };
  // The tests count on open lanes between these blocks, so moving or enlarging one can put it in a
  // tank's way.
  const Block blocks[] = {
      {"CentreBlock", TestArena::kCentreBlock, TestArena::kCentreBlockSize},
      {"BlockNorthEast", {30, 2, 30}, {8, 4, 8}},
      {"BlockSouthWest", {-30, 2, -25}, {6, 4, 12}},
      {"BlockEast", {35, 1.5f, -20}, {4, 3, 4}},
  };
  for (const Block& b : blocks) {
    arena.obstacles.push_back(
        &BuildArenaBox(engine, b.name, &arena.root->transform(), b.position, b.size, "Untagged", Layers::kDefault));
  }
}

// Pillars on a square grid inside the walls.
void BuildPillars(Engine& engine, const TestArenaOptions& o, TestArena& arena) {
  // Leaving here also keeps a count of 0 from making perSide 0, which the spacing is divided by.
  if (o.pillarCount <= 0) return;
  // Rounding up gives a grid with room for every pillar: 10 of them need 4 a side, and the last 6
  // places stay empty.
  int perSide = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(o.pillarCount))));
  // 5 units stay free along each wall, and each pillar stands in the middle of its cell. With a
  // size of 100 and 4 a side, the spacing is 22.5 and the first pillar is at -50 + 5 + 11.25 =
  // -33.75.
  float spacing = (o.size - 10) / static_cast<float>(perSide);
  float start = -o.size / 2 + 5 + spacing / 2;
  int made = 0;
  // Both loops watch the count, so building stops in the middle of a row once it is reached.
  for (int i = 0; i < perSide && made < o.pillarCount; ++i) {
    for (int j = 0; j < perSide && made < o.pillarCount; ++j) {
      Vector3 at{start + spacing * static_cast<float>(i), 1, start + spacing * static_cast<float>(j)};
      arena.obstacles.push_back(&BuildArenaBox(engine, "Pillar" + std::to_string(made), &arena.root->transform(), at,
                                               {0.6f, 2, 0.6f}, "Untagged", Layers::kDefault));
      ++made;
    }
  }
}

}  // namespace

TestArena BuildTestArena(Engine& engine, const TestArenaOptions& options) {
  engine.BeginConstruction();
  TestArena arena;
  // The root comes first because everything after it is parented to its transform.
  arena.root = &engine.CreateObject("TestArena");
  // A centre at -0.5 and a thickness of 1 put the upper face at y = 0, the level on which walls
  // and blocks stand.
  arena.ground = &BuildArenaBox(engine, "Ground", &arena.root->transform(), {0, -0.5f, 0},
                                {options.size, 1, options.size}, "Ground", Layers::kGround);
  BuildWalls(engine, options, arena);
  // The option governs the blocks alone; pillars follow from their own count.
  if (options.obstacles) BuildBlocks(engine, arena);
  BuildPillars(engine, options, arena);
  engine.EndConstruction();
  // The arena holds plain pointers to objects that the engine owns, so it must not be used once
  // the engine is gone.
  return arena;
}

}  // namespace tf
