/*
 * Reads a battle's numbers from the game's result line and prints a row as CSV. ReadResultLine
 * splits the line into keys and values, parses them into a copy of the row, and assigns the copy
 * back only once every check has passed. Unknown keys are ignored, and a repeated key keeps its
 * last value.
 */
#include "app/balance/LabRow.h"

#include <charconv>
#include <map>
#include <sstream>

namespace tf {
namespace {

constexpr const char* kResultPrefix = "lab-result ";

// The whole value has to be a number: from_chars must stop at its end, so "12x" fails, as does
// "12.5" read into an integer.
template <class Number>
bool Read(const std::map<std::string, std::string>& fields, const char* key, Number& into) {
  auto it = fields.find(key);
  if (it == fields.end()) return false;
  const std::string& text = it->second;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), into);
  return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

bool LabRow::ReadResultLine(const std::string& line) {
  if (line.rfind(kResultPrefix, 0) != 0) return false;
  std::map<std::string, std::string> fields;
  std::istringstream words(line.substr(std::string(kResultPrefix).size()));
  std::string word;
  while (words >> word) {
    size_t equals = word.find('=');
    if (equals != std::string::npos) fields[word.substr(0, equals)] = word.substr(equals + 1);
  }
  LabRow read = *this;
  int32_t level = 0, tank = 0;
  uint64_t seed = 0;
  bool ok = Read(fields, "level", level) && Read(fields, "tank", tank) && Read(fields, "seed", seed) &&
            Read(fields, "seconds", read.seconds) && Read(fields, "kills", read.kills) &&
            Read(fields, "rockets_fired", read.rocketsFired) && Read(fields, "crates_picked", read.cratesPicked) &&
            Read(fields, "rockets_picked", read.rocketsPicked) && Read(fields, "health_left", read.healthLeft) &&
            Read(fields, "coins", read.coins) && Read(fields, "xp", read.xp);
  auto outcome = fields.find("outcome");
  // The line has to repeat this row's level, tank and seed, so the result of another battle is not
  // taken for this one.
  if (!ok || level != this->level || tank != this->tank || seed != this->seed || outcome == fields.end() ||
      (outcome->second != "won" && outcome->second != "lost")) {
    return false;
  }
  read.outcome = outcome->second;
  *this = read;
  return true;
}

// Names the columns in the order CsvLine writes them; change the two together.
const char* LabRow::CsvHeader() {
  return "level,tank,run,seed,outcome,seconds,kills,rockets_fired,crates_picked,rockets_picked,health_left,coins,xp,"
         "recording";
}

std::string LabRow::CsvLine() const {
  std::ostringstream line;
  line << level << ',' << tank << ',' << run << ',' << seed << ',' << outcome << ',' << seconds << ',' << kills << ','
       << rocketsFired << ',' << cratesPicked << ',' << rocketsPicked << ',' << healthLeft << ',' << coins << ',' << xp
       << ',' << recording;
  return line.str();
}

}  // namespace tf
