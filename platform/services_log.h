#pragma once
// What the stand-ins of the phone services did, for an operator or a test at a desktop: each
// interstitial shown, rewarded video watched, notification queued, leaderboard report, achievement
// unlocked and link opened. Off unless the run asks for it (--dev, --services-log); the stand-ins
// report whether or not anything listens.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine.h"

namespace tf {

struct ServiceNote {
  using Value = std::variant<std::string, int64_t, bool>;

  std::string event;  // "interstitial shown", "rewarded video watched", "notification queued", ...
  std::vector<std::pair<std::string, Value>> fields;
  std::string summary;  // one short line for the window's corner
};

class ServicesLog {
 public:
  virtual ~ServicesLog() = default;
  virtual void Record(const ServiceNote& note) = 0;
  // The summaries to show now, oldest first.
  virtual std::vector<std::string> Notices() const = 0;

  // Hands the note to the running engine's services log, when there is one.
  static void Report(const ServiceNote& note) {
    Engine* engine = Engine::TryCurrent();
    ServicesLog* log = engine != nullptr ? engine->Service<ServicesLog>() : nullptr;
    if (log != nullptr) log->Record(note);
  }
};

}  // namespace tf
