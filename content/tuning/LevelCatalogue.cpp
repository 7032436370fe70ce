// The level catalogue: every value is checked for sense, since a target of 0 would complete a level
// at its first kill and an arena without spawn points could never send a replacement enemy.
#include "content/tuning/LevelCatalogue.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "content/tuning/DataLines.h"
#include "game/battle/AiManager.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {
namespace {

// The spawn points of a level without its own: a fan over the arena's northern half.
std::vector<Vector3> DefaultSpawnPoints(float arenaSize) {
  float reach = arenaSize / 2 - 12;
  std::vector<Vector3> points;
  for (int i = 0; i < 6; ++i) {
    float angle = (25.0f + 26.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
    points.push_back({reach * std::cos(angle), 0, reach * std::sin(angle)});
  }
  return points;
}

// The crate markers of a level without its own: four spots around the arena's middle.
std::vector<Vector3> DefaultCrateMarkers(float arenaSize) {
  float reach = arenaSize / 5;
  return {{reach, 0, 0}, {-reach, 0, 0}, {0, 0, reach}, {0, 0, -reach}};
}

std::string LevelWhere(const std::string& source, int number) { return source + " level " + std::to_string(number); }

std::vector<Vector3> ReadPoints(const DataLine& line, const std::string& key, const std::string& source) {
  std::vector<Vector3> points;
  for (const auto& g : ReadGroups(line, key, 2, source)) points.push_back({g[0], 0, g[1]});
  return points;
}

// Past any count a level could mean, and still an int: "1e30" or "inf" must not overflow the cast.
constexpr float kLargestCount = 1e9f;

int ReadCount(const DataLine& line, const std::string& key, int fallback, int lowest, const std::string& source) {
  auto value = ReadFloat(line, key, source);
  if (!value) return fallback;
  if (std::isnan(*value)) {
    Log::Warning(LevelWhere(source, line.number) + ": " + key + " is not a count, using " + std::to_string(fallback));
    return fallback;
  }
  if (*value < static_cast<float>(lowest)) {
    Log::Warning(LevelWhere(source, line.number) + ": " + key + " below " + std::to_string(lowest) + ", using " +
                 std::to_string(fallback));
    return fallback;
  }
  return static_cast<int>(std::min(*value, kLargestCount));
}

// "x,z" as the file writes a point.
std::string PointText(Vector3 at) {
  std::ostringstream text;
  text << at.x << ',' << at.z;
  return text.str();
}

// Spawn points in the file's order; one nearer to an earlier point than a tank's clearance would
// start two tanks inside each other, so it is dropped.
std::vector<Vector3> SeparateSpawnPoints(const std::vector<Vector3>& points, int number, const std::string& source) {
  std::vector<Vector3> kept;
  for (Vector3 at : points) {
    auto crowds = [&](Vector3 earlier) {
      Vector3 d = at - earlier;
      d.y = 0;
      return d.magnitude() < AiManager::kSpawnClearance;
    };
    if (std::any_of(kept.begin(), kept.end(), crowds)) {
      Log::Warning(LevelWhere(source, number) + ": spawn point " + PointText(at) +
                   " stands on an earlier one, dropped");
      continue;
    }
    kept.push_back(at);
  }
  return kept;
}

// One enemy per spawn point at most, and never more than a level may start.
void ReadStartingEnemies(const DataLine& line, const std::string& source, LevelSetup& level) {
  int asked = ReadCount(line, "enemies", level.startingEnemies, 0, source);
  const int points = static_cast<int>(level.spawnPoints.size());
  const int most = std::min(points, LevelCatalogue::kMostStartingEnemies);
  if (asked > most) {
    std::string limit = points <= LevelCatalogue::kMostStartingEnemies
                            ? "its " + std::to_string(points) + " spawn points"
                            : "the " + std::to_string(LevelCatalogue::kMostStartingEnemies) + " a level starts";
    Log::Warning(LevelWhere(source, line.number) + ": enemies=" + std::to_string(asked) + " is more than " + limit +
                 ", starting " + std::to_string(most));
  }
  level.startingEnemies = std::min(asked, most);
}

// Minutes and seconds of the clock: seconds below a minute, and never no time at all, which would
// fail the level as it starts.
void ReadTimeLimit(const DataLine& line, const std::string& source, LevelSetup& level) {
  int minutes = ReadCount(line, "minutes", level.timeMinutes, 0, source);
  int seconds = ReadCount(line, "seconds", level.timeSeconds, 0, source);
  if (seconds >= 60 || static_cast<long long>(minutes) * 60 + seconds <= 0) {
    Log::Warning(LevelWhere(source, line.number) + ": time limit " + std::to_string(minutes) + ":" +
                 std::to_string(seconds) + " is not a time, using " + std::to_string(level.timeMinutes) + ":" +
                 std::to_string(level.timeSeconds));
    return;
  }
  level.timeMinutes = minutes;
  level.timeSeconds = seconds;
}

LevelSetup FromLine(const DataLine& line, const std::string& source) {
  LevelSetup level = LevelCatalogue::Fallback(line.number);
  level.levelScore = ReadCount(line, "score", level.levelScore, 0, source);
  level.enemyBlastTarget = ReadCount(line, "target", level.enemyBlastTarget, 1, source);
  level.captureFlagTargets = ReadCount(line, "flags", level.captureFlagTargets, 0, source);
  ReadTimeLimit(line, source, level);
  level.startingRockets = ReadCount(line, "rockets", level.startingRockets, 0, source);
  if (auto size = ReadFloat(line, "size", source); size && *size >= 40 && *size <= 1000) level.arenaSize = *size;
  std::vector<Vector3> spawns = SeparateSpawnPoints(ReadPoints(line, "spawns", source), line.number, source);
  level.spawnPoints = spawns.empty() ? DefaultSpawnPoints(level.arenaSize) : spawns;
  ReadStartingEnemies(line, source, level);
  std::vector<Vector3> crates = ReadPoints(line, "crates", source);
  level.crateMarkers = crates.empty() ? DefaultCrateMarkers(level.arenaSize) : crates;
  level.shieldCrates = ReadPoints(line, "shields", source);
  // A wait of 0 would drop a crate the moment the last one is taken; a second is the least.
  if (auto wait = ReadFloat(line, "crateTime", source); wait) {
    if (*wait >= 1) {
      level.nextCrateSeconds = *wait;
    } else {
      Log::Warning(LevelWhere(source, line.number) + ": crateTime below 1, using " +
                   std::to_string(level.nextCrateSeconds));
    }
  }
  for (const auto& g : ReadGroups(line, "blocks", 4, source)) {
    level.blocks.push_back({g[0], g[1], std::max(g[2], 0.5f), std::max(g[3], 0.5f)});
  }
  return level;
}

}  // namespace

std::span<const Vector3> LevelSetup::StartingPoints() const {
  size_t count = std::min(static_cast<size_t>(std::max(startingEnemies, 0)), spawnPoints.size());
  return std::span<const Vector3>(spawnPoints).first(count);
}

LevelSetup LevelCatalogue::Fallback(int number) {
  LevelSetup level;
  level.number = number;
  level.spawnPoints = DefaultSpawnPoints(level.arenaSize);
  level.crateMarkers = DefaultCrateMarkers(level.arenaSize);
  return level;
}

std::vector<LevelSetup> LevelCatalogue::Parse(const std::string& text, const std::string& source) {
  std::vector<LevelSetup> levels;
  for (int n = 1; n <= kLevelCount; ++n) levels.push_back(Fallback(n));
  std::vector<bool> given(kLevelCount, false);
  for (const DataLine& line : ParseDataLines(text, source)) {
    if (line.kind != "level" || line.number < 1 || line.number > kLevelCount) {
      Log::Warning(source + " line " + std::to_string(line.lineNumber) + ": not a level 1 to 20, skipped");
      continue;
    }
    levels[static_cast<size_t>(line.number - 1)] = FromLine(line, source);
    given[static_cast<size_t>(line.number - 1)] = true;
  }
  for (int n = 1; n <= kLevelCount; ++n) {
    if (!given[static_cast<size_t>(n - 1)])
      Log::Warning(source + ": level " + std::to_string(n) + " missing, using a plain arena");
  }
  return levels;
}

std::vector<LevelSetup> LevelCatalogue::Load() {
  auto text = Resources::LoadText(kResourcePath);
  if (!text) {
    Log::Error(std::string("level data '") + kResourcePath + "' not found, every level uses a plain arena");
    return Parse("", kResourcePath);
  }
  return Parse(*text, kResourcePath);
}

}  // namespace tf
