// The engine log: in-memory sink plus optional echo to stdout.
#include <cstdio>

#include "platform/engine.h"

namespace tf {
namespace {
// A long run must not grow the sink without bound; the oldest half is dropped past this.
constexpr size_t kMaxLines = 200000;

struct LogState {
  std::vector<LogLine> lines;
  bool echo = false;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
  LogState& state = State();
  if (state.lines.size() >= kMaxLines) {
    state.lines.erase(state.lines.begin(), state.lines.begin() + kMaxLines / 2);
  }
  state.lines.push_back({level, text});
  if (state.echo) {
    std::fputs(Prefix(level), stdout);
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return State().lines; }

bool Log::Contains(const std::string& fragment) {
  for (const LogLine& line : State().lines) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::Clear() { State().lines.clear(); }

}  // namespace tf
