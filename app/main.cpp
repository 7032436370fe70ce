// treadfire: the game, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/DesktopLoop.h"
#include "app/EngineServices.h"
#include "app/FrontEndPilot.h"
#include "app/InputRecorder.h"
#include "app/InputRecording.h"
#include "app/InputReplay.h"
#include "app/LabBattle.h"
#include "app/RunClock.h"
#include "backends/prefs_sqlite/DataDirectory.h"
#include "backends/prefs_sqlite/SqlitePrefsStore.h"
#include "backends/window_sdl/DesktopWindow.h"
#include "content/scenes/GameScenes.h"
#include "content/tuning/SettingOverrides.h"
#include "platform/datetime.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "runtime/resources/ContentDirectory.h"
#include "runtime/scenario/AutoplaySwitch.h"
#include "runtime/scenario/ScenarioRunner.h"

namespace tf {
namespace {

// Turns the command line into one run and an exit status. Faulty settings, scenarios, content
// paths and recordings end the run before an engine exists. After that the order matters: the
// prefs store opens first, then settings, services, clock, scenes and bots go in, each using what
// came before. One of three drivers then runs the frames: a replay, the window loop or the
// headless loop. Recording, prefs and the bot's summary are finished while the engine is still
// alive.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr float kBattleLimit = 900;  // game seconds, far beyond any level's time limit

void DumpPrefs(Engine& engine) {
  SceneInfo scene = engine.activeScene();
  std::cout << "active-scene\t" << scene.name << "\t" << scene.buildIndex << "\n";
  for (const PrefEntry& entry : PlayerPrefs::Store().Entries()) {
    std::cout << entry.key << "\t" << PrefKindName(entry.kind) << "\t" << entry.text << "\n";
  }
}

// Gives nothing only when the file cannot be opened. An empty file gives an empty string: the copy
// then sets the stream's fail bit, but str() does not look at it.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the scenario, or the given seconds of game time; returns the exit status.
int RunHeadless(Engine& engine, const CommandLine& cl, const std::vector<ScenarioCommand>& commands) {
  // A script decides its own length, so the seconds and the frame guard below do not apply to it.
  if (cl.script) return ScenarioRunner(engine, std::cerr, kHeadlessFrame).Run(commands, *cl.script);
  // A lab battle ends itself; the limit only stops one that would never end.
  float seconds = cl.battle && !cl.secondsGiven ? kBattleLimit : cl.seconds;
  // Counted from the clock's present value, so game time that has already passed is not taken off
  // the run.
  double until = Time::time() + seconds;
  // Ends the loop even if game time stands still. Ten seconds need about 600 frames at full speed,
  // so the guard allows roughly 2,400. Game time running slower than about a quarter speed would
  // therefore end the run early.
  int64_t frameGuard = static_cast<int64_t>(seconds / kHeadlessFrame) * 4 + 10;
  bool presented = false;
  // The small tolerance stops a sum of rounded frame steps that lands a hair short of the end from
  // costing one more frame.
  while (Time::time() < until - 1e-6 && !engine.quitRequested() && frameGuard-- > 0) {
    engine.RunFrame(kHeadlessFrame);
    if (!presented) NoteFirstFramePresented();
    presented = true;
  }
  // A quit request, the time running out and the guard running out all count as success.
  return 0;
}

// The seed asked for, or a fresh one (which the log names, so the run can be repeated).
uint64_t RunSeed(const CommandLine& cl) {
  if (cl.seed) return *cl.seed;
  std::random_device device;
  // Each call gives 32 bits, one for each half of the seed. The cast has to come before the shift,
  // since shifting a 32-bit value by 32 is undefined.
  return (static_cast<uint64_t>(device()) << 32) | device();
}

// Asks the installed source for its seed, and gives 0 when the engine has none.
uint64_t RandomSeedOf(const Engine& engine) {
  const RandomSource* source = engine.Service<RandomSource>();
  return source != nullptr ? source->seed() : 0;
}

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

// A replay plays the recorded run: its seed, and the lab battle it was.
std::optional<Recording> ReadRecording(CommandLine& cl) {
  auto text = ReadFile(*cl.replay);
  if (!text) {
    std::cerr << "treadfire: cannot read the recording " << *cl.replay << "\n";
    return std::nullopt;
  }
  RecordingParse parse = ParseRecording(*text, *cl.replay);
  if (!parse.recording) {
    std::cerr << "treadfire: " << parse.error << "\n";
    return std::nullopt;
  }
  // Written into the command line, so this has to happen before RunSeed and the lab battle set-up
  // read it. A recording without a battle leaves any battle asked for in place.
  cl.seed = parse.recording->seed;
  if (parse.recording->battle)
    cl.battle = CommandLine::Battle{parse.recording->battle->first, parse.recording->battle->second};
  return parse.recording;
}

// Exit statuses set here: 0 for help, 1 for a false verdict from the pilot, 2 for bad input or a
// recording file that cannot be opened, 3 for a data directory in use. Otherwise the driver's own
// status is returned.
int Main(int argc, char** argv) {
  CommandLine cl = CommandLine::Parse(argc, argv);
  if (cl.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (!cl.error.empty()) {
    std::cerr << "treadfire: " << cl.error << "\n" << CommandLine::Usage();
    return 2;
  }
  for (const std::string& setting : cl.settings) {
    // Only checked here; the settings are added later, once the data directory's file has been
    // loaded.
    if (auto problem = SettingOverrides::Problem(setting)) {
      std::cerr << "treadfire: --set " << *problem << "\n";
      return 2;
    }
  }
  std::vector<ScenarioCommand> commands;
  if (cl.script) {
    auto text = ReadFile(*cl.script);
    if (!text) {
      std::cerr << "treadfire: cannot read the scenario " << *cl.script << "\n";
      return 2;
    }
    ScenarioParse parse = ScenarioRunner::Parse(*text, *cl.script);
    if (!parse.ok()) {
      std::cerr << "treadfire: " << parse.error << "\n";
      return 2;
    }
    commands = std::move(parse.commands);
  }
  ContentSearch content = FindContentDirectory(cl.contentDir, RunningExecutable());
  if (!content.ok()) {
    std::cerr << "treadfire: " << content.error << "\n";
    return 2;
  }
  std::optional<Recording> replay;
  // The assignment sits inside the test: without a replay option nothing is read, and a failed
  // read has already printed its reason.
  if (cl.replay && !(replay = ReadRecording(cl))) return 2;

  Log::SetEcho(true);
  int status = 0;
  {
    // The inner block destroys the engine and the services it owns before Main returns; the status
    // is declared outside so that it survives.
    Engine engine;
    std::filesystem::path dataDir = ResolveDataDirectory(cl.dataDir);
    SqlitePrefsStore::Status prefsStatus = SqlitePrefsStore::Status::Saving;
    engine.SetPrefs(SqlitePrefsStore::Open(
        dataDir,
        [](const std::string& line) {
          // The store passes plain text, so the level is told from the words: a line containing
          // "warning:" is a warning, any other an error.
          Log::Write(line.find("warning:") != std::string::npos ? LogLevel::Warning : LogLevel::Error, line);
        },
        &prefsStatus));
    if (prefsStatus == SqlitePrefsStore::Status::AlreadyRunning) {
      // Two games on one store would each overwrite the other's coins.
      std::cerr << "treadfire: the game is already running on the data directory " << dataDir.string()
                << "; close it first, or pass another --data-dir\n";
      return 3;
    }
    Log::Info("data directory " + dataDir.string());
    Resources::SetRoot(*content.found);
    Log::Info("content directory " + content.found->string());
    // Service settings for this run: the data directory's file first, the command line over it.
    SettingOverrides::LoadFile(dataDir / SettingOverrides::kFileName);
    for (const std::string& setting : cl.settings) SettingOverrides::Add(setting, "--set");
    bool windowed = !cl.headless && HasDisplay();
    if (cl.screenshot && !windowed) Log::Warning("a screenshot needs a window; none will be written");
    std::optional<std::filesystem::path> servicesLog;
    if (cl.servicesLog) servicesLog = *cl.servicesLog;
    // Drawn once and kept, because the services and the recording's header must hold the same
    // number.
    uint64_t seed = RunSeed(cl);
    InstallEngineServices(engine, ServiceOptions{.windowed = windowed,
                                                 .dev = cl.dev,
                                                 .servicesLog = servicesLog,
                                                 .seed = seed,
                                                 .navigationCache = dataDir / "navmesh"});
    // Runs that must play the same again keep a calendar that follows their frames.
    DateTime start{replay ? replay->clock : 0};
    // A replay keeps its recorded clock; other runs take the present time, or 0 if there is no
    // calendar. This is read before RunClock is installed.
    if (Calendar* calendar = engine.Service<Calendar>(); calendar != nullptr && !replay) start = calendar->Now();
    if (replay || cl.record || cl.battle) RunClock::Install(engine, start);
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kStartupSceneName);
    // Scripts switch the bot with `autoplay on|off`; --autoplay has it play from the start.
    engine.SetService<AutoplaySwitch>(std::make_unique<AutoplaySwitch>(AutoplaySwitch{[&engine](bool on) {
      if (on) {
        AutoPlayer::Install(engine);
      } else {
        AutoPlayer::Uninstall(engine);
      }
    }}));
    // Stays null unless the bot plays the whole game; the engine holds the object.
    FrontEndPilot* pilot = nullptr;
    if (cl.autoplay) {
      AutoPlayer::Install(engine);
      // The whole game; a lab battle plays just its one level, from its own set-up.
      if (!cl.battle) {
        pilot = &FrontEndPilot::Install(engine);
        pilot->lastLevel = cl.autoplayLevels;
        pilot->maxTries = cl.autoplayTries;
      }
    }
    if (cl.battle) {
      // A lab battle is a headless, offline run: no download finishing at a wall-clock moment
      // can change how it plays.
      Device::SetNetworkReachable(false);
      // The last argument is false only for a replay whose botInputs is set. It is worked out
      // here, before the recording is moved into the player.
      LabBattle::Install(engine, cl.battle->level, cl.battle->tank, RandomSeedOf(engine), std::cout,
                         !(replay && replay->botInputs));
    }

    InputRecorder* recorder = nullptr;
    if (cl.record) {
      Recording header;
      header.seed = seed;
      // The same start that RunClock was given, so a replay begins at the same moment.
      header.clock = start.unixSeconds;
      if (cl.battle) header.battle = std::make_pair(cl.battle->level, cl.battle->tank);
      std::string why;
      std::unique_ptr<InputRecorder> opened = InputRecorder::Open(*cl.record, header, engine, why);
      if (!opened) {
        std::cerr << "treadfire: " << why << "\n";
        return 2;
      }
      // The engine takes ownership; the plain pointer is kept only to finish the recording after
      // the run.
      recorder = &engine.SetService<InputRecorder>(std::move(opened));
    }

    // Null both for a headless run and for a window that failed to open, so the choice of driver
    // below needs just this one test.
    DesktopWindow* window = windowed ? engine.Service<DesktopWindow>() : nullptr;
    if (windowed && window == nullptr) Log::Warning("the window could not be opened; running headless");
    if (!windowed && !cl.headless) Log::Info("no display: running headless");
    if (replay) {
      // The recording is moved out here, so replay must not be read after this line.
      InputReplay& player = engine.SetService<InputReplay>(std::make_unique<InputReplay>(engine, std::move(*replay)));
      status = player.Run(window);
      if (!player.divergence().empty()) Log::Error(player.divergence());
    } else {
      status = window != nullptr ? RunWindowed(engine, *window, cl, commands) : RunHeadless(engine, cl, commands);
    }
    if (recorder != nullptr) recorder->Finish();
    PlayerPrefs::Save();
    // Compares addresses before touching the pilot, since it may have been removed or replaced
    // during the run and the pointer would then dangle.
    if (pilot != nullptr && FrontEndPilot::Find(engine) == pilot) {
      pilot->log().PrintSummary(std::cout, Time::time());
      // A false verdict replaces whatever status the driver gave.
      if (pilot->verdict() == false) status = 1;
    }
    if (cl.dumpPrefs) DumpPrefs(engine);
  }
  return status;
}

}  // namespace
}  // namespace tf

// The entry point has to be in the global namespace, so it only forwards to Main.
int main(int argc, char** argv) { return tf::Main(argc, argv); }
