// The engine log: in-memory sink plus optional echo to stdout.
#include <cstdio>
#include <string_view>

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
// Text from documents, pushes, links and the store ends up in log lines; a control character in
// it must not start a line of its own (a forged "[error] ...") or drive the terminal. Newline, tab
// and the other C0 controls, DEL and the C1 controls (UTF-8 \xC2\x80 to \xC2\x9F) are written as
// escapes; everything else, backslashes included, goes out as it is.
std::string EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      const auto next = static_cast<unsigned char>(text[++i]);
      out += "\\u00";
      out += kHex[next >> 4];
      out += kHex[next & 0xf];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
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
    const std::string line = EscapeControls(text);
    std::fwrite(line.data(), 1, line.size(), stdout);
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
