/*
 * Reads the XP table from text and answers what each rank needs. Load fetches the text and Parse
 * checks every line; a failure in either goes through Refused and ends in an empty table. The
 * lookups share one list indexed by rank and give 0 or nothing when it is empty.
 */
#include "game/progression/XpTable.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {

namespace {

std::string Trimmed(const std::string& line) {
  const char* spaces = " \t\r\n\v\f";
  size_t first = line.find_first_not_of(spaces);
  if (first == std::string::npos) return "";
  size_t last = line.find_last_not_of(spaces);
  return line.substr(first, last - first + 1);
}

// A whole, non-negative decimal number filling the entire line.
std::optional<int32_t> ParseTarget(const std::string& digits) {
  if (digits.empty()) return std::nullopt;
  int32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars accepts a minus sign, hence the test for negative values.
  if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
  return value;
}

XpTable Refused(const std::string& source, const std::string& why) {
  Log::Error("XP table \"" + source + "\" is unusable (" + why + "); nobody can be promoted until it is fixed");
  return XpTable();
}

}  // namespace

std::vector<std::string> XpTable::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // With "5\n7\n" start ends at 4, the text's size, and nothing more is added. A blank line in
  // between is kept as an empty string, so later lines keep their index.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      if (start < text.size()) lines.push_back(Trimmed(text.substr(start)));
      break;
    }
    lines.push_back(Trimmed(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

XpTable XpTable::Load(const std::string& path) {
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) return Refused(path, "the resource is missing");
  return Parse(*text, path);
}

XpTable XpTable::Parse(const std::string& text, const std::string& source) {
  std::vector<std::string> rows = SplitLines(text);
  if (rows.size() < 2) return Refused(source, "it needs line 0 and at least one rank");
  XpTable table;
  // Summed in 64 bits so that a total too large for a saved int can be detected after the loop.
  int64_t total = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::optional<int32_t> value = ParseTarget(rows[i]);
    if (!value) return Refused(source, "line " + std::to_string(i) + " \"" + rows[i] + "\" is not a whole number");
    total += *value;
    table.lines_.push_back(*value);
  }
  if (total > std::numeric_limits<int32_t>::max()) return Refused(source, "its total does not fit a saved number");
  table.total_ = static_cast<int32_t>(total);
  return table;
}

int32_t XpTable::MaxLevel() const { return empty() ? 0 : static_cast<int32_t>(lines_.size()) - 1; }
int32_t XpTable::MaxTotalLevel() const { return static_cast<int32_t>(lines_.size()); }
int32_t XpTable::MaxXpLevel() const { return empty() ? 0 : lines_.back(); }

std::optional<int32_t> XpTable::Target(int32_t rank) const {
  if (rank < 1 || rank > MaxLevel()) return std::nullopt;
  return lines_[static_cast<size_t>(rank)];
}

int32_t XpTable::TargetOfRank(int32_t rank) const {
  if (empty()) return 0;
  return lines_[static_cast<size_t>(std::clamp(rank, 1, MaxLevel()))];
}

}  // namespace tf
