#include "game/progression/mrk_XP.h"

#include <string>

namespace tf {

void mrk_XP::XpReward() {
  ++awardCount_;
  Log::Info("---- XP award " + std::to_string(xpAmount * xpMultiplier) + " (battle XP not in yet)");
}

}  // namespace tf
