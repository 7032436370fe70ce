#pragma once
// The game's command line: headless runs, scenario scripts, the data and content directories,
// screenshots, autoplay.

#include <optional>
#include <string>

namespace tf {

struct CommandLine {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> contentDir;  // else share/treadfire above the binary
  float seconds = 30;
  bool secondsGiven = false;
  std::optional<std::string> script;
  bool dumpPrefs = false;
  std::optional<std::string> screenshot;
  bool autoplay = false;  // the bot plays the player's tank in every battle
  bool help = false;
  std::string error;  // set when the arguments do not parse

  static CommandLine Parse(int argc, char** argv);
  static const char* Usage();
};

}  // namespace tf
