#pragma once
// A recorded run as data, and its text form (docs/replays.md): the seed, the lab battle it played
// (if any), and per frame what reached the game: the frame's length, key presses and releases,
// axis values, the pointer and fingers, the autoplay bot and the network switched on or off, the
// inputs the bot gave the player's tank (throttle and steer, shots, shields); every
// second a checksum of the battle's state; and the frame the run ended at. Only changes are
// written, so a battle of minutes is a few kilobytes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tf {

struct RecordedEvent {
  int64_t frame = 0;
  std::string verb;               // dt, key, axis, pointer, touches, autoplay, network, drive, fire, shield
  std::vector<std::string> args;  // checked by the parser against the verb
};

struct Recording {
  static constexpr const char* kMagic = "treadfire-recording";
  static constexpr int kVersion = 1;
  // A checksum every this many frames (a second of headless frames).
  static constexpr int64_t kCheckFrames = 60;

  uint64_t seed = 0;
  std::optional<std::pair<int32_t, int32_t>> battle;  // level and tank of a lab battle
  // The whole game was played by the bot's front-end pilot, with its last level and tries (which
  // a replay gives it again: it presses the menus' buttons as it did, from the same state).
  std::optional<std::pair<int32_t, int32_t>> pilot;
  int64_t clock = 0;                   // the calendar's start, in Unix seconds
  std::vector<RecordedEvent> events;   // in frame order
  std::map<int64_t, uint64_t> checks;  // frame -> checksum after it
  int64_t endFrame = 0;
  bool botInputs = false;  // the bot's drive, fire and shield steps are in the file (and replace the bot)

  // The header lines (up to the first frame line).
  std::string Header() const;
  static std::string EventLine(const RecordedEvent& event);
  static std::string CheckLine(int64_t frame, uint64_t checksum);
  static std::string EndLine(int64_t frame);
  // Numbers are written in the shortest text that reads back to the same float.
  static std::string FloatText(float value);

  // The axis names of a recording stand for the engine's (which have spaces).
  static std::optional<std::string> AxisOf(const std::string& recordedName);
  static std::string RecordedAxisName(const std::string& axis);
};

struct RecordingParse {
  std::optional<Recording> recording;
  std::string error;  // "SOURCE:LINE: what is wrong", when the text is refused
};

// Reads a recording; any line that is not understood, out of frame order, or after the end refuses
// the whole file, naming that line.
RecordingParse ParseRecording(const std::string& text, const std::string& source);

}  // namespace tf
