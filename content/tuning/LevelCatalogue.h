#pragma once
// The twenty levels' set-ups as the tuning file "levels" gives them: coins, kill and flag targets,
// the time limit and starting rockets, the arena's size and blocks, the enemies' spawn points and
// how many enemies start, the markers rocket crates drop in at, the shield crates and the wait
// between a rocket pickup and the next crate. A level the file lacks, or gives badly, falls back to
// a plain set-up (logged), so every level can be played.
// Every starting enemy has a spawn point of its own: a line asking for more enemies than it gives
// points starts one per point, and a point standing on an earlier one is dropped, so no two tanks
// start inside each other.

#include <span>
#include <string>
#include <vector>

#include "platform/math.h"

namespace tf {

struct ArenaBlock {
  float x = 0, z = 0, width = 4, depth = 4;
};

struct LevelSetup {
  int number = 0;
  int levelScore = 100;
  int enemyBlastTarget = 3;
  int captureFlagTargets = 0;
  int startingEnemies = 3;  // never more than spawnPoints holds
  int timeMinutes = 2;      // the time limit, minutes and seconds
  int timeSeconds = 0;
  int startingRockets = 5;
  float arenaSize = 120;
  std::vector<Vector3> spawnPoints;  // on the ground (y = 0)
  std::vector<ArenaBlock> blocks;
  std::vector<Vector3> crateMarkers;  // on the ground (y = 0); crates drop in from above them
  std::vector<Vector3> shieldCrates;  // on the ground (y = 0)
  float nextCrateSeconds = 12;

  // Where the starting enemies stand: the first spawn points, one each. A set-up made in code with
  // more enemies than points starts only as many as it has points.
  std::span<const Vector3> StartingPoints() const;
};

class LevelCatalogue {
 public:
  static constexpr int kLevelCount = 20;
  static constexpr const char* kResourcePath = "levels";
  // The most enemies a level starts with, whatever its line asks: the battle is measured up to
  // this many, and each one is a whole tank with its own physics and driver.
  static constexpr int kMostStartingEnemies = 100;

  // All twenty levels from the resource, with fallbacks for what is missing or broken.
  static std::vector<LevelSetup> Load();
  // The same from a text; `source` names it in log lines.
  static std::vector<LevelSetup> Parse(const std::string& text, const std::string& source);
  // The set-up a level gets when its line is missing: three enemies in an open arena.
  static LevelSetup Fallback(int number);
};

}  // namespace tf
