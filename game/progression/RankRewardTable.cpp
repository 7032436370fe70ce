/*
 * Turns the packaged reward text into a list of rewards. Load fetches the text and hands it to
 * Parse, which trims each line, splits it at the bars, checks the fields and keeps the rows that
 * pass, in file order.
 */
#include "game/progression/RankRewardTable.h"

#include <charconv>
#include <sstream>

#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {

namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// getline yields no field after a closing bar, so "3 | 50 | Title |" gives three fields, not four,
// and Parse leaves the line out.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '|')) fields.push_back(Trim(field));
  return fields;
}

// from_chars stops at the first character it cannot use; comparing with the end refuses "12x".
// Empty or overflowing text comes back as an error.
bool ReadInt(const std::string& text, int32_t& value) {
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

}  // namespace

std::vector<RankRewardTable::Reward> RankRewardTable::Load(const std::string& path) {
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    Log::Error("rank rewards \"" + path + "\" missing: no rank reward can be earned");
    return {};
  }
  return Parse(*text, path);
}

std::vector<RankRewardTable::Reward> RankRewardTable::Parse(const std::string& text, const std::string& source) {
  std::vector<Reward> rewards;
  std::istringstream in(text);
  std::string line;
  // Skipped lines are counted too, so a warning gives the line's real position in the text, from
  // 1.
  for (int number = 1; std::getline(in, line); ++number) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::vector<std::string> fields = Fields(trimmed);
    Reward reward;
    bool readable = fields.size() == 4 && ReadInt(fields[0], reward.rank) && ReadInt(fields[1], reward.amount) &&
                    reward.rank >= 1 && reward.amount >= 0 && !fields[2].empty();
    if (!readable) {
      Log::Warning(source + " line " + std::to_string(number) +
                   ": expected \"rank | bonus XP | title | description\"; the line is left out");
      continue;
    }
    reward.title = fields[2];
    reward.description = fields[3];
    rewards.push_back(std::move(reward));
  }
  return rewards;
}

}  // namespace tf
