// Every value is checked for sense: a reload of 0 would fire every frame, a health of 0 would leave
// the tank destroyed at the start, a negative price would pay the player for the tank, a mass of 0
// would let the first knock fling the tank away.
#include "content/tuning/TankRecords.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "content/tuning/DataLines.h"
#include "game/state/GameData.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {
namespace {

// The two counts are separate constants, and changing one alone stops the build here instead of
// leaving a tank number without a record.
static_assert(TankRecords::kTankCount == GameData::totalCars, "the garage sells every tank the battle has");

// All three sizes must pass or the whole fallback is used, never a mix of both. The bounds are
// exclusive: 3,1.2,5 is taken, while 3,1.2,30 is refused for its length. Only the first group
// counts, and the indexing relies on ReadGroups giving three numbers to a group.
Vector3 ReadHull(const DataLine& line, Vector3 fallback, const std::string& source) {
  auto hull = ReadGroups(line, "hull", 3, source);
  if (hull.empty()) return fallback;
  const auto& h = hull[0];
  if (h[0] > 0.5f && h[1] > 0.3f && h[2] > 0.5f && h[0] < 20 && h[1] < 10 && h[2] < 30) return {h[0], h[1], h[2]};
  Log::Warning(source + " tank " + std::to_string(line.number) + ": hull size out of range, using the plain hull");
  return fallback;
}

// Nothing comes back for a missing price as for a bad one, so the caller handles both alike and
// does the logging. The limit of 1e9 lies below the int32_t maximum of 2147483647, so the cast
// cannot overflow. The floor comparison refuses 99.5, and also NaN, which passes the two range
// tests.
std::optional<int32_t> ReadPrice(const DataLine& line, const std::string& source) {
  std::optional<float> price = ReadFloat(line, "price", source);
  if (!price || *price < 0 || *price > 1e9f || std::floor(*price) != *price) return std::nullopt;
  return static_cast<int32_t>(*price);
}

// A missing colour is silent, a bad one is logged. Values are not scaled: 0.2,0.5,1 is taken and
// 51,128,255 refused. Unlike the hull, a second group spoils the whole entry.
std::optional<Color> ReadColor(const DataLine& line, const std::string& source) {
  std::vector<std::vector<float>> groups = ReadGroups(line, "color", 3, source);
  if (groups.empty()) return std::nullopt;
  const std::vector<float>& c = groups[0];
  auto unit = [](float v) { return v >= 0 && v <= 1; };
  if (groups.size() != 1 || !unit(c[0]) || !unit(c[1]) || !unit(c[2])) {
    Log::Warning(WhereLine(source, line.lineNumber) + ": color is not one r,g,b of 0 to 1, using the plain colour");
    return std::nullopt;
  }
  return Color{c[0], c[1], c[2], 1};
}

// A bar of the detail panel: kept from the fallback when absent, unreadable or outside 0..10.
void ReadBar(const DataLine& line, const std::string& key, const std::string& source, int32_t& bar) {
  std::optional<float> value = ReadFloat(line, key, source);
  if (!value) return;
  // A fraction is refused rather than rounded: 7.5 leaves the bar at its earlier value, not at 7.
  if (*value < 0 || *value > TankRecords::kBarMax || std::floor(*value) != *value) {
    Log::Warning(WhereLine(source, line.lineNumber) + ": " + key + " is not a bar of 0 to 10");
    return;
  }
  bar = static_cast<int32_t>(*value);
}

// Name, price, colour and bars: all read, or the plain tank's when the name or price is unusable.
void ReadGarageValues(const DataLine& line, const std::string& source, TankRecord& tank) {
  auto name = line.values.find("name");
  std::optional<int32_t> price = ReadPrice(line, source);
  if (name == line.values.end() || name->second.empty() || !price) {
    // Returning before the first assignment keeps the garage part entirely plain, even if the line
    // has a good colour and bars. Tank 4 without a price shows as "Tank 4" for 3000 coins; its
    // battle values are still read afterwards.
    Log::Error(WhereLine(source, line.lineNumber) + ": tank " + std::to_string(line.number) +
               " needs a name and a whole, non-negative price; it uses the fallback");
    return;
  }
  tank.name = name->second;
  std::replace(tank.name.begin(), tank.name.end(), '_', ' ');
  tank.price = *price;
  if (std::optional<Color> color = ReadColor(line, source)) tank.color = *color;
  ReadBar(line, "speed", source, tank.speed);
  ReadBar(line, "armour", source, tank.armour);
  ReadBar(line, "firepower", source, tank.firepower);
}

// Each field arrives holding the plain value, which is what stays when the line gives no usable
// one. Recoil alone may be 0; the least reload, 0.05 seconds, caps the rate at twenty shots a
// second.
void ReadBattleValues(const DataLine& line, const std::string& source, TankRecord& tank) {
  std::string where = source + " tank " + std::to_string(line.number);
  ReadInRange(line, "health", 1, 10000, where, source, tank.health);
  ReadInRange(line, "reload", 0.05f, 60, where, source, tank.reloadTime);
  ReadInRange(line, "recoil", 0, 1e6f, where, source, tank.recoilForce);
  ReadInRange(line, "topSpeed", 1, 60, where, source, tank.maxSpeed);
  ReadInRange(line, "mass", 1, 1e6f, where, source, tank.mass);
  tank.hullSize = ReadHull(line, tank.hullSize, source);
}

}  // namespace

// Tank 1 costs 0 and tank 15 costs 14000; what is not set here comes from TankRecord's defaults.
// The number must be at least 1, as 0 would give a price of -1000.
TankRecord TankRecords::Fallback(int number) {
  TankRecord tank;
  tank.number = number;
  tank.name = "Tank " + std::to_string(number);
  tank.price = (number - 1) * kFallbackPriceStep;
  return tank;
}

std::vector<TankRecord> TankRecords::Parse(const std::string& text, const std::string& source) {
  std::vector<TankRecord> tanks;
  for (const DataLine& line : ParseOrderedLines(text, source)) {
    // Leaving the loop at the first number too high relies on the lines coming in number order, so
    // that no usable tank can follow.
    if (line.number > kTankCount) {
      Log::Warning(WhereLine(source, line.lineNumber) + ": the game has " + std::to_string(kTankCount) +
                   " tanks, the rest are ignored");
      break;
    }
    // The record starts as the plain tank and the two readers write over it, so a reader that
    // gives up needs no clean-up.
    TankRecord tank = Fallback(line.number);
    ReadGarageValues(line, source, tank);
    ReadBattleValues(line, source, tank);
    tanks.push_back(std::move(tank));
  }
  if (tanks.empty()) {
    Log::Error(source + ": no tanks given; the garage offers one fallback tank");
    // Callers can count on at least one tank, and this one has a price of 0.
    tanks.push_back(Fallback(1));
  }
  return tanks;
}

// Position stands for number: given[0] must be tank 1, with no gaps. Twelve tanks given are
// followed by plain tanks 13, 14 and 15; a full list comes back unchanged.
std::vector<TankRecord> TankRecords::EveryNumber(std::vector<TankRecord> given, const std::string& source) {
  if (given.size() < static_cast<size_t>(kTankCount)) {
    Log::Warning(source + ": " + std::to_string(given.size()) + " tanks given, the others use plain values");
  }
  while (given.size() < static_cast<size_t>(kTankCount)) given.push_back(Fallback(static_cast<int>(given.size()) + 1));
  return given;
}

std::vector<TankRecord> TankRecords::Load() {
  std::optional<std::string> text = Resources::LoadText(kResourcePath);
  if (!text) {
    Log::Error(std::string("no tank data '") + kResourcePath + "'; every tank uses plain values");
    // A missing resource takes the same path as a text without tanks, so the rule of at least one
    // tank holds here too.
    return Parse("", kResourcePath);
  }
  return Parse(*text, kResourcePath);
}

}  // namespace tf
