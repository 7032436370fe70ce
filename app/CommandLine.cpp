#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace tf {
namespace {

// A whole number from `low` up; nullopt for anything else.
std::optional<int> WholeNumber(const std::string& text, int low) {
  int number = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || ptr != text.data() + text.size() || number < low) return std::nullopt;
  return number;
}

}  // namespace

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
    } else if (arg == "--script") {
      cl.script = value("a scenario file");
    } else if (arg == "--screenshot") {
      cl.screenshot = value("a PNG file name");
    } else if (arg == "--autoplay-levels" || arg == "--autoplay-tries") {
      auto text = value("a whole number");
      if (!text) break;
      auto number = WholeNumber(*text, 1);
      if (!number) {
        cl.error = arg + " takes a whole number from 1, not \"" + *text + "\"";
        break;
      }
      (arg == "--autoplay-levels" ? cl.autoplayLevels : cl.autoplayTries) = *number;
      cl.autoplay = true;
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
  return "usage: treadfire [--headless] [--data-dir D] [--seconds S] [--script F] [--dump-prefs]\n"
         "                 [--screenshot FILE.png] [--autoplay] [--autoplay-levels L] [--autoplay-tries N]\n"
         "  --headless     run with no window at fixed 1/60 s frames, printing the log\n"
         "  --data-dir D   keep the saved state in D (default $XDG_DATA_HOME/treadfire)\n"
         "  --seconds S    game seconds to run without a script (default 30)\n"
         "  --script F     run the scenario script F (see docs/scenarios.md)\n"
         "  --dump-prefs   print every stored value at exit\n"
         "  --screenshot F write the last frame as a PNG and exit (windowed)\n"
         "  --autoplay     a bot plays the whole game: gift, menus, garage, every battle, result pages;\n"
         "                 the log ends with a summary of the campaign\n"
         "  --autoplay-levels L  the bot stops once it has won level L (exit status 0)\n"
         "  --autoplay-tries N   the bot stops, failed (exit status 1), when a level is lost N times in a row\n";
}

}  // namespace tf
