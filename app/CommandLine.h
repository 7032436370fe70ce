#pragma once
// The game's command line: headless runs, scenario scripts, the data and content directories,
// screenshots, autoplay.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  bool autoplay = false;   // the bot plays the whole game
  int autoplayLevels = 0;  // the bot stops once it has won this level (0: never)
  int autoplayTries = 0;   // the bot stops, failed, when a level is lost this many times in a row
  // "file.Name=value" service settings over the tuning files, in the order given (--set).
  std::vector<std::string> settings;
  bool dev = false;                        // the stand-ins' corner notice in the window
  std::optional<std::string> servicesLog;  // JSON lines of what the stand-ins did
  std::optional<uint64_t> seed;            // the run's random seed; drawn afresh (and logged) when absent
  std::optional<std::string> record;       // write the run's seed and inputs to this file
  std::optional<std::string> replay;       // play the inputs of this recording back
  struct Battle {
    int32_t level = 1;
    int32_t tank = 1;
  };
  std::optional<Battle> battle;  // play this one level with this tank, bot on, print its result, exit
  bool help = false;
  std::string error;  // set when the arguments do not parse

  static CommandLine Parse(int argc, char** argv);
  static const char* Usage();
};

}  // namespace tf
