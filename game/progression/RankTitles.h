#pragma once
// The rank-title table: line r is the title of rank r (line 0 is never shown). It carries one line
// past the top rank, shown as the next rank's title while the player stands at the top.
//
// A missing table or a missing line is a packaging fault; the player then sees an empty title and
// the log names what is missing, rather than the game reading past the end of the table.

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class RankTitles {
 public:
  static constexpr const char* kResourcePath = "RankData/RankData";

  // The packaged table; empty (with a logged error) when it is missing.
  static RankTitles Load(const std::string& path = kResourcePath);
  // Reads table text; `source` names it in log lines.
  static RankTitles Parse(const std::string& text, const std::string& source);

  // The whole text as loaded, and its lines (see XpTable::SplitLines).
  const std::string& text() const { return text_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // The title of `rank`; empty, with a logged error, when the table has no such line.
  std::string Title(int32_t rank) const;

 private:
  std::string source_;
  std::string text_;
  std::vector<std::string> lines_;
};

}  // namespace tf
