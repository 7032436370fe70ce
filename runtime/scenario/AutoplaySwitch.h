#pragma once
// What the scenario command `autoplay on|off` turns: the game binary puts one in the engine as a
// service, so that the runner (which knows nothing of battles) can hand a level to the bot.

#include <functional>

namespace tf {

struct AutoplaySwitch {
  std::function<void(bool on)> set;
};

}  // namespace tf
