/*
 * Turns a recorded run into lines of text and back. The writing side builds the header and the
 * frame lines as strings; ParseRecording splits each line into words and gathers events, checksums
 * and the end frame into one Recording. Both sides share the axis table, the magic word and the
 * version, so a change of format has to be made in the writer and the parser together. The first
 * line that does not fit ends the parse with an error and no recording, so a replay need not test
 * the arguments again.
 */
#include "app/InputRecording.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/input.h"

namespace tf {
namespace {

struct AxisName {
  const char* recorded;
  const char* engine;
};
// Words splits lines at spaces, so a recorded name must hold none. The parser refuses an axis
// whose name is not in the first column.
constexpr AxisName kAxes[] = {{"Horizontal", InputAxes::kHorizontal},
                              {"Vertical", InputAxes::kVertical},
                              {"MouseX", InputAxes::kMouseX},
                              {"MouseY", InputAxes::kMouseY}};

// The number must take up the whole text: "12" gives 12, while "12x", "+12", an empty word or a
// value too large for Number gives nothing.
template <class Number>
std::optional<Number> ReadNumber(const std::string& text, int base = 10) {
  Number value{};
  std::from_chars_result read;
  if constexpr (std::is_floating_point_v<Number>) {
    read = std::from_chars(text.data(), text.data() + text.size(), value);
  } else {
    read = std::from_chars(text.data(), text.data() + text.size(), value, base);
  }
  if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars also reads "inf" and "nan", which must not reach the game as a frame length or a
    // position.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

bool OnOff(const std::string& word) { return word == "on" || word == "off"; }

bool KeyOps(const std::string& ops) {
  // down, up, or a few of them joined by commas, in the order they reached the game.
  std::stringstream list(ops);
  std::string op;
  int count = 0;
  while (std::getline(list, op, ',')) {
    if (op != "down" && op != "up") return false;
    ++count;
  }
  return count > 0 && count <= 3;
}

// Empty when the event's arguments suit its verb; else what is wrong.
std::string CheckEvent(const RecordedEvent& e) {
  const auto& a = e.args;
  auto floats = [&](size_t from) {
    for (size_t i = from; i < a.size(); ++i) {
      if (!ReadNumber<float>(a[i])) return false;
    }
    return true;
  };
  if (e.verb == "dt") {
    auto seconds = a.size() == 1 ? ReadNumber<float>(a[0]) : std::nullopt;
    return seconds && *seconds >= 0 ? "" : "dt takes the frame's seconds";
  }
  if (e.verb == "key") {
    return a.size() == 2 && KeyFromName(a[0]) && KeyOps(a[1]) ? "" : "key takes a key name and down/up steps";
  }
  if (e.verb == "axis") {
    return a.size() == 2 && Recording::AxisOf(a[0]) && floats(1) ? "" : "axis takes an axis name and a value";
  }
  if (e.verb == "pointer") return a.size() == 2 && floats(0) ? "" : "pointer takes X Y";
  if (e.verb == "touches") {
    auto n = a.empty() ? std::nullopt : ReadNumber<int>(a[0]);
    // The sign is tested before the cast, as a negative count would turn into a huge size_t. Two
    // fingers need five arguments, the count and 2 * 2 coordinates: "touches 2 10 20 30 40".
    return n && *n >= 0 && a.size() == 1 + 2 * static_cast<size_t>(*n) && floats(1)
               ? ""
               : "touches takes a count and X Y per finger";
  }
  if (e.verb == "drive") return a.size() == 2 && floats(0) ? "" : "drive takes the throttle and the steer";
  if (e.verb == "fire" || e.verb == "shield") {
    auto count = a.size() == 1 ? ReadNumber<int>(a[0]) : std::nullopt;
    return count && *count > 0
               ? ""
               : e.verb + (e.verb == "fire" ? " takes the number of shots" : " takes the number of shields");
  }
  if (e.verb == "autoplay" || e.verb == "network") {
    return a.size() == 1 && OnOff(a[0]) ? "" : e.verb + " takes on or off";
  }
  return "unknown step \"" + e.verb + "\"";
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

}  // namespace

std::string Recording::FloatText(float value) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::optional<std::string> Recording::AxisOf(const std::string& recordedName) {
  for (const AxisName& axis : kAxes) {
    if (recordedName == axis.recorded) return std::string(axis.engine);
  }
  return std::nullopt;
}

std::string Recording::RecordedAxisName(const std::string& axis) {
  for (const AxisName& known : kAxes) {
    if (axis == known.engine) return known.recorded;
  }
  return axis;
}

// Battle and pilot are written only when set. The punctuation must match the parser: level 3 with
// tank 2 is "battle 3:2", but a space parts the pilot's two numbers.
std::string Recording::Header() const {
  std::string header = std::string(kMagic) + " " + std::to_string(kVersion) + "\nseed " + std::to_string(seed) + "\n";
  header += "clock " + std::to_string(clock) + "\n";
  if (battle) header += "battle " + std::to_string(battle->first) + ":" + std::to_string(battle->second) + "\n";
  if (pilot) header += "pilot " + std::to_string(pilot->first) + " " + std::to_string(pilot->second) + "\n";
  return header;
}

std::string Recording::EventLine(const RecordedEvent& event) {
  std::string line = std::to_string(event.frame) + " " + event.verb;
  for (const std::string& arg : event.args) line += " " + arg;
  return line + "\n";
}

std::string Recording::CheckLine(int64_t frame, uint64_t checksum) {
  // Sixteen digits and the closing zero. The padding matters, since the parser takes a checksum of
  // exactly 16 characters: 255 is written as 00000000000000ff.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(checksum));
  return std::to_string(frame) + " check " + hex + "\n";
}

std::string Recording::EndLine(int64_t frame) { return std::to_string(frame) + " end\n"; }

RecordingParse ParseRecording(const std::string& text, const std::string& source) {
  RecordingParse parse;
  Recording r;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool magicSeen = false, seedSeen = false, ended = false;
  int64_t lastFrame = 0;
  // Sets only the error; r is moved into parse at the very end, so no half-read recording gets
  // out. The number counts blank and comment lines too.
  auto refuse = [&](const std::string& why) {
    parse.error = source + ":" + std::to_string(number) + ": " + why;
    return parse;
  };
  while (std::getline(lines, line)) {
    ++number;
    std::vector<std::string> w = Words(line);
    // The test for no words comes first because w[0] is read right after it. Such lines may stand
    // anywhere, even after the end.
    if (w.empty() || w[0][0] == '#') continue;
    if (!magicSeen) {
      magicSeen = true;
      if (w.size() != 2 || w[0] != Recording::kMagic) return refuse("not a treadfire recording");
      if (w[1] != std::to_string(Recording::kVersion)) return refuse("recording version " + w[1] + " is not known");
      continue;
    }
    if (ended) return refuse("a line after the end");
    // Header lines are known by their first word, so their order among themselves is free and a
    // repeated one replaces the earlier value. Only the seed is required.
    if (w[0] == "seed") {
      auto seed = w.size() == 2 ? ReadNumber<uint64_t>(w[1]) : std::nullopt;
      if (!seed) return refuse("seed takes a whole number");
      r.seed = *seed;
      seedSeen = true;
      continue;
    }
    if (w[0] == "clock") {
      auto clock = w.size() == 2 ? ReadNumber<int64_t>(w[1]) : std::nullopt;
      if (!clock) return refuse("clock takes the start in whole seconds since 1970");
      r.clock = *clock;
      continue;
    }
    if (w[0] == "battle") {
      size_t colon = w.size() == 2 ? w[1].find(':') : std::string::npos;
      auto level = colon != std::string::npos ? ReadNumber<int32_t>(w[1].substr(0, colon)) : std::nullopt;
      auto tank = colon != std::string::npos ? ReadNumber<int32_t>(w[1].substr(colon + 1)) : std::nullopt;
      if (!level || !tank) return refuse("battle takes LEVEL:TANK");
      r.battle = std::make_pair(*level, *tank);
      continue;
    }
    if (w[0] == "pilot") {
      auto levels = w.size() == 3 ? ReadNumber<int32_t>(w[1]) : std::nullopt;
      auto tries = w.size() == 3 ? ReadNumber<int32_t>(w[2]) : std::nullopt;
      if (!levels || !tries || *levels < 0 || *tries < 0) return refuse("pilot takes the last level and the tries");
      r.pilot = std::make_pair(*levels, *tries);
      continue;
    }
    auto frame = ReadNumber<int64_t>(w[0]);
    if (!frame || w.size() < 2) return refuse("expected a frame number and a step");
    if (!seedSeen) return refuse("a frame before the seed");
    // Equal frame numbers are fine, as one frame may have several events and a checksum. The
    // second test catches frame 0, which passes the first while lastFrame is still 0.
    if (*frame < lastFrame || *frame < 1) return refuse("frame " + w[0] + " is out of order");
    lastFrame = *frame;
    if (w[1] == "end") {
      if (w.size() != 2) return refuse("end takes nothing more");
      // The order check above makes this no smaller than the frame of any event or checksum, so a
      // replay that runs to endFrame reaches them.
      r.endFrame = *frame;
      ended = true;
      continue;
    }
    if (w[1] == "check") {
      auto sum = w.size() == 3 && w[2].size() == 16 ? ReadNumber<uint64_t>(w[2], 16) : std::nullopt;
      if (!sum) return refuse("check takes 16 hexadecimal digits");
      r.checks[*frame] = *sum;
      continue;
    }
    RecordedEvent event{*frame, w[1], {w.begin() + 2, w.end()}};
    if (std::string why = CheckEvent(event); !why.empty()) return refuse(why);
    // Stays true once one such step is seen; the replay then installs a RecordedDriver where it
    // would install the AutoPlayer.
    r.botInputs |= event.verb == "drive" || event.verb == "fire" || event.verb == "shield";
    r.events.push_back(std::move(event));
  }
  if (!magicSeen) return refuse("empty file");
  if (!seedSeen) return refuse("no seed line");
  if (!ended) return refuse("the recording has no end line (cut short?)");
  parse.recording = std::move(r);
  return parse;
}

}  // namespace tf
