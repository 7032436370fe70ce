/*
 * Builds the garage's tank list from the tuning text. Load fetches the text and hands it to Parse,
 * which has ReadTank turn each line into a tank that starts from Fallback's values. ReadTank gives
 * nothing when the name or price is unusable, and Parse then puts a whole fallback tank in that
 * place. A bad colour or bar costs the tank only that one value.
 */
#include "game/frontend/GarageTanks.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/battle/DataLines.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {
namespace {

std::string Where(const std::string& source, int lineNumber) { return source + " line " + std::to_string(lineNumber); }

// Accepts whole prices from 0 to 1e9; the upper limit keeps the cast within int32_t, which ends
// near 2.1e9. 250 passes and 99.5 is refused, because its floor is 99.
std::optional<int32_t> ReadPrice(const DataLine& line, const std::string& source) {
  std::optional<float> price = ReadFloat(line, "price", source);
  if (!price || *price < 0 || *price > 1e9f || std::floor(*price) != *price) return std::nullopt;
  return static_cast<int32_t>(*price);
}

// Needs exactly one group with all three channels in 0..1. Otherwise the caller keeps the fallback
// colour.
std::optional<Color> ReadColor(const DataLine& line, const std::string& source) {
  std::vector<std::vector<float>> groups = ReadGroups(line, "color", 3, source);
  if (groups.size() != 1) return std::nullopt;
  const std::vector<float>& c = groups[0];
  auto unit = [](float v) { return v >= 0 && v <= 1; };
  if (!unit(c[0]) || !unit(c[1]) || !unit(c[2])) return std::nullopt;
  return Color{c[0], c[1], c[2], 1};
}

// A bar of the detail panel: kept from the fallback when absent, unreadable or outside 0..10.
void ReadBar(const DataLine& line, const std::string& key, const std::string& source, int32_t& bar) {
  std::optional<float> value = ReadFloat(line, key, source);
  if (!value) return;
  // A 7 is taken, while 7.5 and 11 are logged and leave the bar at its earlier value.
  if (*value < 0 || *value > GarageTanks::kBarMax || std::floor(*value) != *value) {
    Log::Warning(source + " line " + std::to_string(line.lineNumber) + ": " + key + " is not a bar of 0 to 10");
    return;
  }
  bar = static_cast<int32_t>(*value);
}

std::optional<GarageTank> ReadTank(const DataLine& line, const std::string& source) {
  GarageTank tank = GarageTanks::Fallback(line.number - 1);
  auto name = line.values.find("name");
  std::optional<int32_t> price = ReadPrice(line, source);
  if (name == line.values.end() || name->second.empty() || !price) return std::nullopt;
  tank.name = name->second;
  // Underscores in the file stand for spaces: Iron_Fist is shown as Iron Fist.
  std::replace(tank.name.begin(), tank.name.end(), '_', ' ');
  tank.price = *price;
  if (std::optional<Color> color = ReadColor(line, source)) tank.color = *color;
  ReadBar(line, "speed", source, tank.speed);
  ReadBar(line, "armour", source, tank.armour);
  ReadBar(line, "firepower", source, tank.firepower);
  return tank;
}

}  // namespace

// Index 0 gives "Tank 1" at price 0, index 4 gives "Tank 5" at 4000.
GarageTank GarageTanks::Fallback(int32_t index) {
  GarageTank tank;
  tank.name = "Tank " + std::to_string(index + 1);
  tank.price = index * kFallbackPriceStep;
  return tank;
}

std::vector<GarageTank> GarageTanks::Parse(const std::string& text, int32_t maxTanks, const std::string& source) {
  std::vector<GarageTank> tanks;
  for (const DataLine& line : ParseOrderedLines(text, source)) {
    if (line.number > maxTanks) {
      Log::Warning(Where(source, line.lineNumber) + ": the garage holds " + std::to_string(maxTanks) +
                   " tanks, the rest are ignored");
      break;
    }
    std::optional<GarageTank> tank = ReadTank(line, source);
    // A bad line is replaced, not skipped: dropping tank 2 would move tank 3 to index 1 and break
    // the rule that index is tank number - 1.
    if (!tank) {
      Log::Error(Where(source, line.lineNumber) + ": tank " + std::to_string(line.number) +
                 " needs a name and a whole, non-negative price; it uses the fallback");
      tank = Fallback(line.number - 1);
    }
    tanks.push_back(*tank);
  }
  // The list is not padded up to maxTanks, so three lines give three tanks; only an empty list
  // gets a fallback, because the garage needs at least one.
  if (tanks.empty()) {
    Log::Error(source + ": no tanks given; the garage offers one fallback tank");
    tanks.push_back(Fallback(0));
  }
  return tanks;
}

std::vector<GarageTank> GarageTanks::Load(int32_t maxTanks) {
  std::optional<std::string> text = Resources::LoadText(kResourcePath);
  if (!text) {
    Log::Error(std::string("no tank data '") + kResourcePath + "'; the garage offers one fallback tank");
    return {Fallback(0)};
  }
  return Parse(*text, maxTanks, kResourcePath);
}

}  // namespace tf
