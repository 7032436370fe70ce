/*
 * Turns the balance program's command line into a LabOptions, starting from defaults and replacing
 * a field for each option given. Parse neither prints nor exits: it stops at the first mistake and
 * leaves a message in error. The caller has to look at that before using the other fields, since a
 * number below its minimum is stored as well as refused.
 */
#include "app/balance/LabOptions.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "game/state/GameData.h"

namespace tf {
namespace {

template <class Number>
std::optional<Number> WholeNumber(std::string_view text) {
  Number number{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

// Ranges are opened up, and a number given twice is kept only where it first appears: "3,1-4"
// gives 3, 1, 2, 4. An empty item is refused, so an empty text or a comma at the end fails too.
std::optional<std::vector<int32_t>> LabOptions::ParseList(const std::string& text, int32_t low, int32_t high,
                                                          std::string& why) {
  std::vector<int32_t> list;
  std::string_view rest = text;
  while (true) {
    size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    size_t dash = item.find('-');
    auto first = WholeNumber<int32_t>(item.substr(0, dash));
    auto last = dash == std::string_view::npos ? first : WholeNumber<int32_t>(item.substr(dash + 1));
    if (!first || !last || *first > *last) {
      why = "\"" + std::string(item) + "\" is neither a number nor a range A-B";
      return std::nullopt;
    }
    // Comes before the loop below, so that "1-2000000000" is refused rather than written out
    // number by number.
    if (*first < low || *last > high) {
      why = "\"" + std::string(item) + "\" is outside " + std::to_string(low) + "-" + std::to_string(high);
      return std::nullopt;
    }
    for (int32_t n = *first; n <= *last; ++n) {
      if (std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    }
    // At the last item comma is npos, and npos + 1 wraps to 0: without this the same item would be
    // read for ever.
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  return list;
}

LabOptions LabOptions::Parse(int argc, char** argv) {
  LabOptions o;
  o.levels = {1};
  o.tanks = {1};
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (i + 1 >= argc) {
      // A new option has to be listed here as well as in the chain below, or it is called unknown
      // when it comes last without a value.
      o.error = arg == "--levels" || arg == "--tanks" || arg == "--runs" || arg == "--seed" || arg == "--out" ||
                        arg == "--jobs" || arg == "--game"
                    ? arg + " needs a value"
                    : "unknown argument \"" + arg + "\"";
      break;
    }
    // Whatever follows is the value, even another option: "--out --jobs" makes "--jobs" the
    // directory.
    std::string value = argv[++i];
    std::string why;
    if (arg == "--levels" || arg == "--tanks") {
      bool levels = arg == "--levels";
      auto list = ParseList(value, 1, levels ? GameData::totalLevels : GameData::totalCars, why);
      if (!list) o.error = arg + ": " + why;
      if (list) (levels ? o.levels : o.tanks) = *list;
    } else if (arg == "--runs" || arg == "--jobs") {
      auto n = WholeNumber<int32_t>(value);
      // The least value is 1 for --runs but 0 for --jobs.
      if (!n || *n < (arg == "--runs" ? 1 : 0)) o.error = arg + " takes a whole number, not \"" + value + "\"";
      if (n) (arg == "--runs" ? o.runs : o.jobs) = *n;
    } else if (arg == "--seed") {
      auto n = WholeNumber<uint64_t>(value);
      if (!n) o.error = "--seed takes a whole number, not \"" + value + "\"";
      if (n) o.seed = *n;
    } else if (arg == "--out") {
      o.out = value;
    } else if (arg == "--game") {
      o.game = value;
    } else {
      o.error = "unknown argument \"" + arg + "\"";
    }
  }
  return o;
}

const char* LabOptions::Usage() {
  return "usage: treadfire-balance [--levels 1-20] [--tanks 1,5,10] [--runs N] [--seed S] [--out DIR]\n"
         "                         [--jobs J] [--game PATH]\n"
         "  --levels L  levels to play: numbers and ranges, e.g. 1-20 or 1,4,7-9 (default 1)\n"
         "  --tanks T   tanks to play them with, the same way (default 1)\n"
         "  --runs N    battles of every level with every tank (default 1)\n"
         "  --seed S    run r plays with seed S + r - 1 (default 1)\n"
         "  --out DIR   where balance.csv, report/ and runs/ go (default ./balance)\n"
         "  --jobs J    battles at once (default one per core)\n"
         "  --game P    the treadfire binary (default the one beside this program)\n";
}

}  // namespace tf
