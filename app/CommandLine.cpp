#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace tf {

CommandLine CommandLine::Parse(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        cl.error = arg + " needs " + what;
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--autoplay") {
      cl.autoplay = true;
    } else if (arg == "--dump-prefs") {
      cl.dumpPrefs = true;
    } else if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--data-dir") {
      cl.dataDir = value("a directory");
    } else if (arg == "--content-dir") {
      cl.contentDir = value("a directory");
    } else if (arg == "--script") {
      cl.script = value("a scenario file");
    } else if (arg == "--screenshot") {
      cl.screenshot = value("a PNG file name");
    } else if (arg == "--seconds") {
      auto text = value("a number of seconds");
      if (!text) break;
      float seconds = 0;
      auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), seconds);
      if (ec != std::errc() || ptr != text->data() + text->size() || !std::isfinite(seconds) || seconds < 0) {
        cl.error = "--seconds takes a number of seconds, not \"" + *text + "\"";
        break;
      }
      cl.seconds = seconds;
      cl.secondsGiven = true;
    } else {
      cl.error = "unknown argument \"" + arg + "\"";
    }
    if (!cl.error.empty()) break;
  }
  return cl;
}

const char* CommandLine::Usage() {
  return "usage: treadfire [--headless] [--data-dir D] [--content-dir C] [--seconds S] [--script F]\n"
         "                 [--dump-prefs] [--screenshot FILE.png] [--autoplay]\n"
         "  --headless     run with no window at fixed 1/60 s frames, printing the log\n"
         "  --data-dir D   keep the saved state in D (default $XDG_DATA_HOME/treadfire)\n"
         "  --content-dir C read the levels, tanks, tables and tuning from C\n"
         "                 (default share/treadfire beside the installed binary)\n"
         "  --seconds S    game seconds to run without a script (default 30)\n"
         "  --script F     run the scenario script F (see docs/scenarios.md)\n"
         "  --dump-prefs   print every stored value at exit\n"
         "  --screenshot F write the last frame as a PNG and exit (windowed)\n"
         "  --autoplay     a bot drives, aims and fires the player's tank in battles\n";
}

}  // namespace tf
