#pragma once
// The rank rewards as packaged: one reward a line, "rank | bonus XP | title | description", blank
// lines and lines starting with '#' skipped. A line that cannot be read is logged with its number
// and left out; the others still count, since each reward stands on its own key.

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class RankRewardTable {
 public:
  static constexpr const char* kResourcePath = "RankRewards/RankRewards";

  struct Reward {
    int32_t rank = 0;
    int32_t amount = 0;  // bonus XP
    std::string title;   // also the reward's preference key
    std::string description;
  };

  // The packaged rewards; none (with a logged error) when the file is missing.
  static std::vector<Reward> Load(const std::string& path = kResourcePath);
  // Reads reward text; `source` names it in log lines.
  static std::vector<Reward> Parse(const std::string& text, const std::string& source);
};

}  // namespace tf
