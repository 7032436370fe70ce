#pragma once
// A plain battle arena built in code: a square ground, four walls and a few blocks to drive round.
// Tests and benchmarks use it when no authored arena is wanted.

#include <vector>

#include "platform/engine.h"
#include "platform/physics.h"

namespace tf {

struct TestArenaOptions {
  float size = 120;  // side of the square ground, centred on the origin
  float wallHeight = 4;
  bool obstacles = true;  // the four blocks around the centre
  int pillarCount = 0;    // extra small pillars in a grid, to load the physics with static colliders
};

struct TestArena {
  Object* root = nullptr;  // "TestArena"; everything below it
  Object* ground = nullptr;
  std::vector<Object*> walls;
  std::vector<Object*> obstacles;  // the blocks, then the pillars
  // Blocks: a centre block and three more; a tank started at (0, 0, -30) facing +Z meets the centre one.
  static constexpr Vector3 kCentreBlock{0, 2, 0};
  static constexpr Vector3 kCentreBlockSize{16, 4, 6};
};

TestArena BuildTestArena(Engine& engine, const TestArenaOptions& options = {});

// A static box under `parent`, tagged and layered as asked.
Object& BuildArenaBox(Engine& engine, const std::string& name, Transform* parent, Vector3 position, Vector3 size,
                      const std::string& tag, int layer);

}  // namespace tf
