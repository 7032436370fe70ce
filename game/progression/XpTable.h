#pragma once
// The XP table: one decimal integer per line. Line r (r >= 1) is the XP the player must collect
// while at rank r to be promoted; line 0 only counts towards the total. The last line is the top
// rank's target, where XP stays pinned and prestige opens.
//
// A table that cannot be trusted (a line that is not a whole number, a negative value, fewer than
// two lines, a total that does not fit a saved int) is refused as a whole with an error in the log:
// skipping one bad line would shift every rank after it onto the wrong target. A refused or missing
// table reads as empty, and the rules then keep XP but promote nobody.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf {

class XpTable {
 public:
  static constexpr const char* kResourcePath = "XPData/XPData";

  // The packaged table; empty (with a logged error) when it is missing or malformed.
  static XpTable Load(const std::string& path = kResourcePath);
  // Reads table text; `source` names it in log lines.
  static XpTable Parse(const std::string& text, const std::string& source);
  // Splits at line feeds and drops the white space around each line (a carriage return). A final line feed ends the
  // last line rather than opening an empty one, so tables saved by ordinary text editors read the same as tables
  // without it.
  static std::vector<std::string> SplitLines(const std::string& text);

  bool empty() const { return lines_.empty(); }
  const std::vector<int32_t>& lines() const { return lines_; }
  // The top rank (lines - 1); 0 for an empty table.
  int32_t MaxLevel() const;
  // One past the top rank (the number of lines).
  int32_t MaxTotalLevel() const;
  // The top rank's target (the last line); 0 for an empty table.
  int32_t MaxXpLevel() const;
  // Every line added up, line 0 included.
  int32_t MaxTotalXP() const { return total_; }
  // The target of `rank`; nothing for a rank the table does not hold (line 0 is no rank).
  std::optional<int32_t> Target(int32_t rank) const;
  // The target to hand to the rules for a saved rank: a rank past the top (saved before the table
  // shrank) counts as the top rank, so its XP stays pinned there and prestige opens; a rank below 1
  // (nothing saved yet) counts as rank 1. 0 for an empty table.
  int32_t TargetOfRank(int32_t rank) const;

 private:
  std::vector<int32_t> lines_;
  int32_t total_ = 0;
};

}  // namespace tf
