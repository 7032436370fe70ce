#include "content/tuning/EnemyTuning.h"

#include <optional>

#include "content/tuning/DataLines.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {

EnemyTuning EnemyTuning::Parse(const std::string& text, const std::string& source) {
  EnemyTuning tuning;
  std::vector<DataLine> lines = ParseOrderedLines(text, source);
  if (lines.empty()) {
    Log::Warning(source + ": no enemy tuning given, the enemies use plain values");
    return tuning;
  }
  if (lines.size() > 1) Log::Warning(source + ": one line of enemy tuning expected, the rest ignored");
  const DataLine& line = lines.front();
  // A mass of 0 would let a shot fling the tank away, a turret that does not turn never aims, a
  // rocket that does not fly never arrives.
  std::string where = WhereLine(source, line.lineNumber);
  ReadInRange(line, "mass", 1, 1e6f, where, source, tuning.mass);
  ReadInRange(line, "turretTurn", 0.1f, 100, where, source, tuning.turretTurnRate);
  ReadInRange(line, "rocketSpeed", 1, 1000, where, source, tuning.rocketSpeed);
  return tuning;
}

EnemyTuning EnemyTuning::Load() {
  std::optional<std::string> text = Resources::LoadText(kResourcePath);
  if (!text) {
    Log::Error(std::string("no enemy tuning '") + kResourcePath + "'; the enemies use plain values");
    return {};
  }
  return Parse(*text, kResourcePath);
}

}  // namespace tf
