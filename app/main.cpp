// treadfire: the game, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/DesktopLoop.h"
#include "app/EngineServices.h"
#include "backends/prefs_sqlite/DataDirectory.h"
#include "backends/prefs_sqlite/SqlitePrefsStore.h"
#include "backends/window_sdl/DesktopWindow.h"
#include "content/scenes/GameScenes.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "runtime/scenario/AutoplaySwitch.h"
#include "runtime/scenario/ScenarioRunner.h"

namespace tf {
namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

void DumpPrefs(Engine& engine) {
  SceneInfo scene = engine.activeScene();
  std::cout << "active-scene\t" << scene.name << "\t" << scene.buildIndex << "\n";
  for (const PrefEntry& entry : PlayerPrefs::Store().Entries()) {
    std::cout << entry.key << "\t" << PrefKindName(entry.kind) << "\t" << entry.text << "\n";
  }
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the scenario, or the given seconds of game time; returns the exit status.
int RunHeadless(Engine& engine, const CommandLine& cl, const std::vector<ScenarioCommand>& commands) {
  if (cl.script) return ScenarioRunner(engine, std::cerr, kHeadlessFrame).Run(commands, *cl.script);
  double until = Time::time() + cl.seconds;
  int64_t frameGuard = static_cast<int64_t>(cl.seconds / kHeadlessFrame) * 4 + 10;
  while (Time::time() < until - 1e-6 && !engine.quitRequested() && frameGuard-- > 0) engine.RunFrame(kHeadlessFrame);
  return 0;
}

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
}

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

  Log::SetEcho(true);
  int status = 0;
  {
    Engine engine;
    std::filesystem::path dataDir = ResolveDataDirectory(cl.dataDir);
    SqlitePrefsStore::Status prefsStatus = SqlitePrefsStore::Status::Saving;
    engine.SetPrefs(SqlitePrefsStore::Open(
        dataDir,
        [](const std::string& line) {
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
    bool windowed = !cl.headless && HasDisplay();
    if (cl.screenshot && !windowed) Log::Warning("a screenshot needs a window; none will be written");
    InstallEngineServices(engine, ServiceOptions{.windowed = windowed});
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
    if (cl.autoplay) AutoPlayer::Install(engine);

    DesktopWindow* window = windowed ? engine.Service<DesktopWindow>() : nullptr;
    if (windowed && window == nullptr) Log::Warning("the window could not be opened; running headless");
    if (!windowed && !cl.headless) Log::Info("no display: running headless");
    status = window != nullptr ? RunWindowed(engine, *window, cl, commands) : RunHeadless(engine, cl, commands);
    PlayerPrefs::Save();
    if (cl.dumpPrefs) DumpPrefs(engine);
  }
  return status;
}

}  // namespace
}  // namespace tf

int main(int argc, char** argv) { return tf::Main(argc, argv); }
