/*
 * Turns the program's arguments into a CommandLine value and holds the help text. Parse walks the
 * arguments once from left to right, and options that need a value take the argument after them.
 * Trouble is reported through the error field, not by an exception: the first error ends the walk,
 * and fields filled before it keep their values, so a caller has to look at error before using the
 * rest. Options that contradict each other are looked for only after a walk without errors, so
 * their order does not matter.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "game/state/GameData.h"

namespace tf {
namespace {

// The whole text has to be a number within low and high, both included. from_chars skips no spaces
// and takes no plus sign, so " 5" and "+5" fail, as does empty text. "12x" fails because parsing
// stops before the end, and a number too big for 32 bits fails through ec.
std::optional<int32_t> WholeNumber(std::string_view text, int32_t low, int32_t high) {
  int32_t number = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || ptr != text.data() + text.size() || number < low || number > high) return std::nullopt;
  return number;
}

// "3:7" gives level 3 and tank 7. The split is at the first colon, so "3:7:1" leaves "7:1" for the
// tank and is refused, as is a side left empty.
std::optional<CommandLine::Battle> ParseBattle(std::string_view text) {
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto level = WholeNumber(text.substr(0, colon), 1, GameData::totalLevels);
  auto tank = WholeNumber(text.substr(colon + 1), 1, GameData::totalCars);
  if (!level || !tank) return std::nullopt;
  return CommandLine::Battle{*level, *tank};
}

}  // namespace

CommandLine CommandLine::Parse(int argc, char** argv) {
  CommandLine cl;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the argument after the option and moves i past it, so the loop does not read it again
    // as an option. When there is none it sets cl.error and returns nothing, which is why callers
    // that go on to use the text break out first.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        cl.error = arg + " needs " + what;
        return std::nullopt;
      }
      // A forgotten value must not swallow the next option: "--data-dir --autoplay" would
      // otherwise make a folder named "--autoplay" and play without the bot.
      std::string next = argv[i + 1];
      if (next.starts_with("--")) {
        cl.error = arg + " needs " + what + " before " + next;
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--autoplay") {
      cl.autoplay = true;
    } else if (arg == "--dev") {
      cl.dev = true;
    } else if (arg == "--services-log") {
      // No check is needed after value() where the text is stored as it is: a missing value has
      // set cl.error, and the test at the end of the loop body stops the walk.
      cl.servicesLog = value("a file name");
    } else if (arg == "--set") {
      auto setting = value("file.Name=value");
      if (!setting) break;
      // Only the equals sign is checked here, so "a=" passes. Repeated settings are all kept in
      // the order given, whereas for options with a single value the last one wins.
      if (setting->find('=') == std::string::npos) {
        cl.error = "--set takes file.Name=value, not \"" + *setting + "\"";
        break;
      }
      cl.settings.push_back(*setting);
    } else if (arg == "--dump-prefs") {
      cl.dumpPrefs = true;
    } else if (arg == "--help" || arg == "-h") {
      // The walk goes on after this, so a bad argument further along still sets error beside help.
      cl.help = true;
    } else if (arg == "--data-dir") {
      cl.dataDir = value("a directory");
    } else if (arg == "--content-dir") {
      cl.contentDir = value("a directory");
    } else if (arg == "--script") {
      cl.script = value("a scenario file");
    } else if (arg == "--screenshot") {
      cl.screenshot = value("a PNG file name");
    } else if (arg == "--autoplay-levels" || arg == "--autoplay-tries") {
      auto text = value("a whole number");
      if (!text) break;
      bool levels = arg == "--autoplay-levels";
      // The two options share this branch and differ only in the upper bound and the field they
      // fill. The bounds named in the message are typed by hand and have to follow
      // GameData::totalLevels if it changes.
      auto number = WholeNumber(*text, 1, levels ? GameData::totalLevels : std::numeric_limits<int32_t>::max());
      if (!number) {
        cl.error = arg +
                   (levels ? " takes a level number from 1 to 20, not \"" : " takes a whole number from 1, not \"") +
                   *text + "\"";
        break;
      }
      (levels ? cl.autoplayLevels : cl.autoplayTries) = *number;
      cl.autoplay = true;
    } else if (arg == "--seed") {
      auto text = value("a seed (a whole number)");
      if (!text) break;
      uint64_t seed = 0;
      // Parsed as unsigned 64-bit: "-1" is refused rather than wrapped round to a huge seed, and a
      // number past the 64-bit range fails through ec.
      auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), seed);
      if (ec != std::errc() || ptr != text->data() + text->size()) {
        cl.error = "--seed takes a whole number, not \"" + *text + "\"";
        break;
      }
      cl.seed = seed;
    } else if (arg == "--record") {
      cl.record = value("a file to record to");
    } else if (arg == "--replay") {
      cl.replay = value("a recorded file");
    } else if (arg == "--battle") {
      auto text = value("LEVEL:TANK");
      if (!text) break;
      cl.battle = ParseBattle(*text);
      if (!cl.battle) {
        cl.error = "--battle takes LEVEL:TANK (level 1-20, tank 1-15), not \"" + *text + "\"";
        break;
      }
    } else if (arg == "--seconds") {
      auto text = value("a number of seconds");
      if (!text) break;
      float seconds = 0;
      auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), seconds);
      // from_chars also reads "inf" and "nan" as numbers, hence the isfinite test. A value such as
      // "-5" has only one dash, so value() lets it through and it is turned down here; 0 is
      // accepted.
      if (ec != std::errc() || ptr != text->data() + text->size() || !std::isfinite(seconds) || seconds < 0) {
        cl.error = "--seconds takes a number of seconds, not \"" + *text + "\"";
        break;
      }
      cl.seconds = seconds;
      // Lets a caller tell a length that was asked for from the default, even when the two are
      // equal.
      cl.secondsGiven = true;
    } else {
      cl.error = "unknown argument \"" + arg + "\"";
    }
    // Catches the errors set without a break of their own, such as an unknown argument, before a
    // later one can overwrite the message.
    if (!cl.error.empty()) break;
  }
  // Each check runs only while error is still empty, so one conflict is reported at a time:
  // --record, --replay and --script together name the first pair.
  if (cl.error.empty() && cl.record && cl.replay) cl.error = "--record and --replay cannot go together";
  if (cl.error.empty() && cl.replay && cl.seed) cl.error = "--replay takes its seed from the recording, not --seed";
  if (cl.error.empty() && cl.replay && cl.script) cl.error = "--replay plays the recorded inputs, not a --script";
  return cl;
}

const char* CommandLine::Usage() {
  // The adjacent literals join into one string, so each line needs its own line break at the end.
  return "usage: treadfire [--headless] [--data-dir D] [--content-dir C] [--seconds S] [--script F]\n"
         "                 [--dump-prefs] [--screenshot FILE.png] [--autoplay] [--set file.Name=value]...\n"
         "                 [--dev] [--services-log FILE] [--seed N] [--record F | --replay F]\n"
         "                 [--battle LEVEL:TANK] [--autoplay-levels L] [--autoplay-tries N]\n"
         "  --headless     run with no window at fixed 1/60 s frames, printing the log\n"
         "  --data-dir D   keep the saved state in D (default $XDG_DATA_HOME/treadfire)\n"
         "  --content-dir C read the levels, tanks, tables and tuning from C\n"
         "                 (default share/treadfire beside the installed binary)\n"
         "  --seconds S    game seconds to run without a script (default 30)\n"
         "  --script F     run the scenario script F (see docs/scenarios.md)\n"
         "  --dump-prefs   print every stored value at exit\n"
         "  --screenshot F write the last frame as a PNG and exit (windowed)\n"
         "  --autoplay     a bot plays the whole game: gift, menus, garage, every battle, result pages;\n"
         "                 the log ends with a summary of the campaign\n"
         "  --autoplay-levels L  the bot stops once it has won level L (exit status 0)\n"
         "  --autoplay-tries N   the bot stops, failed (exit status 1), when a level is lost N times in a row\n"
         "  --set file.Name=value\n"
         "                 override a service setting of content/data/services/FILE.txt for this\n"
         "                 run (repeatable; also read from settings.txt in the data directory),\n"
         "                 e.g. --set services.DocumentServerUrl=http://127.0.0.1:8080\n"
         "  --dev          show what the ad, push, leaderboard and link stand-ins did in a corner\n"
         "  --services-log F  write what the stand-ins did to F, one JSON object a line\n"
         "  --seed N       seed every random choice of the run with N (logged either way)\n"
         "  --record F     write the run's seed and inputs to F (see docs/replays.md)\n"
         "  --replay F     play the run recorded in F back (headless, or in a window)\n"
         "  --battle L:T   on a fresh store, the bot plays level L with tank T; prints one result line\n";
}

}  // namespace tf
