#pragma once
// The enemy tanks' tuning from the file "enemies": one line of key=value pairs. A missing file or a
// value out of range keeps the plain value, with a log line.

#include <string>

namespace tf {

struct EnemyTuning {
  float mass = 1500;            // kilograms
  float turretTurnRate = 2.5f;  // radians per second
  float rocketSpeed = 30;       // units per second

  static constexpr const char* kResourcePath = "enemies";

  static EnemyTuning Load();
  // The same from a text; `source` names it in log lines.
  static EnemyTuning Parse(const std::string& text, const std::string& source);
};

}  // namespace tf
