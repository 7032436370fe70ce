// The battle's tank values: numbers out of any sensible range (a reload of 0 would fire every frame,
// a health of 0 would leave the tank destroyed at the start) keep the plain value, with a log line.
#include "game/battle/TankModels.h"

#include "game/battle/DataLines.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {
namespace {

// Both ends of the range are allowed. A reload of 0 lies under the low end of 0.05, so the tank
// keeps its plain 1.5 and a warning names the tank and the key. When ReadFloat gives no value, the
// fallback is returned without a further log line from here.
float ReadInRange(const DataLine& line, const std::string& key, float fallback, float low, float high,
                  const std::string& source) {
  auto value = ReadFloat(line, key, source);
  if (!value) return fallback;
  if (*value < low || *value > high) {
    Log::Warning(source + " tank " + std::to_string(line.number) + ": " + key + " out of range, using " +
                 std::to_string(fallback));
    return fallback;
  }
  return *value;
}

// The hull is taken whole or not at all: 3, 0.2, 5 fails because 0.2 is not above 0.3, and then
// all three plain sizes stay. Unlike in ReadInRange, the limits themselves are refused.
Vector3 ReadHull(const DataLine& line, Vector3 fallback, const std::string& source) {
  auto hull = ReadGroups(line, "hull", 3, source);
  if (hull.empty()) return fallback;
  const auto& h = hull[0];
  if (h[0] > 0.5f && h[1] > 0.3f && h[2] > 0.5f && h[0] < 20 && h[1] < 10 && h[2] < 30) return {h[0], h[1], h[2]};
  Log::Warning(source + " tank " + std::to_string(line.number) + ": hull size out of range, using the plain hull");
  return fallback;
}

// Starts from the fallback tank and passes each field's current value on as the fallback, so a key
// that is missing or refused leaves just that field plain.
TankModel FromLine(const DataLine& line, const std::string& source) {
  TankModel tank = TankModels::Fallback(line.number);
  if (auto it = line.values.find("name"); it != line.values.end()) tank.name = it->second;
  tank.health = ReadInRange(line, "health", tank.health, 1, 10000, source);
  tank.reloadTime = ReadInRange(line, "reload", tank.reloadTime, 0.05f, 60, source);
  tank.recoilForce = ReadInRange(line, "recoil", tank.recoilForce, 0, 1e6f, source);
  tank.maxSpeed = ReadInRange(line, "topSpeed", tank.maxSpeed, 1, 60, source);
  if (auto colour = ReadGroups(line, "color", 3, source); !colour.empty()) {
    tank.color = {colour[0][0], colour[0][1], colour[0][2], 1};
  }
  tank.hullSize = ReadHull(line, tank.hullSize, source);
  return tank;
}

}  // namespace

TankModel TankModels::Fallback(int number) {
  TankModel tank;
  tank.number = number;
  tank.name = "Tank " + std::to_string(number);
  return tank;
}

std::vector<TankModel> TankModels::Parse(const std::string& text, const std::string& source) {
  std::vector<TankModel> tanks;
  for (const DataLine& line : ParseOrderedLines(text, source)) {
    // Stopping at the first number past 15 relies on the lines arriving in rising order.
    if (line.number > kTankCount) {
      Log::Warning(source + " line " + std::to_string(line.lineNumber) + ": more than 15 tanks, the rest ignored");
      break;
    }
    tanks.push_back(FromLine(line, source));
  }
  // The padding below goes by position: with 12 tanks read, the next one is Fallback(13), and so
  // on up to 15.
  if (tanks.size() < static_cast<size_t>(kTankCount)) {
    Log::Warning(source + ": " + std::to_string(tanks.size()) + " tanks given, the others use plain values");
  }
  while (tanks.size() < static_cast<size_t>(kTankCount)) tanks.push_back(Fallback(static_cast<int>(tanks.size()) + 1));
  return tanks;
}

std::vector<TankModel> TankModels::Load() {
  auto text = Resources::LoadText(kResourcePath);
  if (!text) {
    Log::Error(std::string("tank data '") + kResourcePath + "' not found, every tank uses plain values");
    // Parse runs here too, so its padding builds the list and callers need no separate case for a
    // missing file.
    return Parse("", kResourcePath);
  }
  return Parse(*text, kResourcePath);
}

}  // namespace tf
