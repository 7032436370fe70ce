#pragma once
// The game's command line: headless runs, scenario scripts, the data directory, screenshots, autoplay.

#include <optional>
#include <string>

namespace tf {

struct CommandLine {
  bool headless = false;
  std::optional<std::string> dataDir;
  float seconds = 30;
  bool secondsGiven = false;
  std::optional<std::string> script;
  bool dumpPrefs = false;
  std::optional<std::string> screenshot;
  bool autoplay = false;   // the bot plays the whole game
  int autoplayLevels = 0;  // the bot stops once it has won this level (0: never)
  int autoplayTries = 0;   // the bot stops, failed, when a level is lost this many times in a row
  bool help = false;
  std::string error;  // set when the arguments do not parse

  static CommandLine Parse(int argc, char** argv);
  static const char* Usage();
};

}  // namespace tf
