#pragma once
// Rank rewards granted in play and not yet announced: titles and descriptions, in the order they
// were granted. The queue outlives scene changes (a reward earned in battle is announced on the XP
// screen afterwards) but not the program.

#include <string>
#include <vector>

namespace tf {

class mrk_SessionRewards {
 public:
  mrk_SessionRewards() = delete;

  static std::vector<std::string> rewardPopupList;  // reward titles
  static std::vector<std::string> rewardInfoList;   // their descriptions, index by index
};

}  // namespace tf
