#pragma once
// The fifteen tanks as the tuning file "tanks" gives them, one line per tank in tank-number order,
// read once for the garage and the battle alike. Garage: name ('_' for a space), price in coins,
// hull colour and the detail bars. Battle: health, seconds between shots, recoil, hull size, top
// speed and mass. A line that lacks a readable name or price keeps its place but shows a plain tank for a
// price that grows with its number, so a broken file neither gives tanks away nor shifts them out
// of order; a value out of range keeps the plain one; both are logged.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace tf {

struct TankRecord {
  int number = 0;  // 1..15
  std::string name;
  int32_t price = 0;  // coins
  Color color{0.45f, 0.45f, 0.45f, 1};
  // Detail-panel bars, 0..10.
  int32_t speed = 5;
  int32_t armour = 5;
  int32_t firepower = 5;
  float health = 20;
  float reloadTime = 1.5f;   // seconds between shots
  float recoilForce = 1500;  // newtons on the hull per shot
  Vector3 hullSize{3, 1.2f, 5};
  float maxSpeed = 12;  // units per second
  float mass = 1500;    // kilograms, what a shot's push and a ram have to move
};

class TankRecords {
 public:
  static constexpr int kTankCount = 15;
  static constexpr const char* kResourcePath = "tanks";
  static constexpr int32_t kFallbackPriceStep = 1000;
  static constexpr int32_t kBarMax = 10;

  // The tanks the resource gives, in order: at least one (a plain one when none), at most 15.
  static std::vector<TankRecord> Load();
  // The same from a text; `source` names it in log lines.
  static std::vector<TankRecord> Parse(const std::string& text, const std::string& source);
  // Every tank number the battle can put into play: the given tanks, then plain ones (logged).
  static std::vector<TankRecord> EveryNumber(std::vector<TankRecord> given, const std::string& source);
  static TankRecord Fallback(int number);
};

}  // namespace tf
