// The scenario language: what a script line means, how objects are found, and the exit statuses of
// the headless binary.
#include "runtime/scenario/ScenarioRunner.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "runtime/scenario/AutoplaySwitch.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// Tests scenario scripts at three levels: parsing on its own, running parsed commands inside the
// test engine, and launching the headless binary as a child process. The run tests share a fixture
// whose widget listeners write to PlayerPrefs, so what a script did can be checked by later script
// lines or by the test itself. The fixture also gives the runner a wall clock that is a plain
// variable moved only by the runner's own sleeps, so real-time waits end without real delay. The
// binary tests judge a script by exit status and captured output.
struct BadLine {
  const char* script;
  const char* expected;  // fragment of the message
};

TEST(ScenarioParseTest, BadLinesNameTheLine) {
  const BadLine cases[] = {
      {"wait 1\nfly away\n", "s line 2: unknown command \"fly\""},
      {"wait soon\n", "line 1: \"wait\" takes a number of seconds"},
      {"wait -1\n", "takes a number of seconds"},
      {"frames 2.5\n", "whole number of frames"},
      {"key Hyperspace\n", "unknown key \"Hyperspace\""},
      {"type NameField\n", "\"type\" is missing its arguments"},
      {"slide Volume loud\n", "\"slide\" takes an object and a number"},
      {"network maybe\n", "takes on or off"},
      {"autoplay sometimes\n", "\"autoplay\" takes on or off"},
      {"autoplay on now\n", "\"autoplay\" takes on or off"},
      {"autoplay\n", "\"autoplay\" is missing its arguments"},
      {"# fine\n\nexpect-pref\n", "line 3: \"expect-pref\" is missing its arguments"},
      {"set-pref Rank\n", "line 1: \"set-pref\" is missing its arguments"},
      {"wait-log soon menu ad\n", "\"wait-log\" takes a number of seconds, then the text to wait for"},
      {"wait-log 5\n", "\"wait-log\" is missing its arguments"},
      {"hold W\n", "\"hold\" is missing its arguments"},
      {"hold W soon\n", "\"hold\" takes a key, then a number of seconds"},
      {"hold Hyperspace 2\n", "\"hold\" takes a key, then a number of seconds"},
      {"hold W -1\n", "\"hold\" takes a key, then a number of seconds"},
  };
  for (const BadLine& c : cases) {
    ScenarioParse parse = ScenarioRunner::Parse(c.script, "s");
    // Every fragment in the table is non-empty, so a bad line that parsed without an error would
    // fail here as well.
    EXPECT_NE(parse.error.find(c.expected), std::string::npos) << c.script << " gave: " << parse.error;
  }
}

// How much is split off before the free text depends on the command: expect-pref takes one word
// and leaves the remainder in rest, while expect-log keeps its whole text in first. Extra spaces
// before the text are dropped, those inside it stay.
TEST(ScenarioParseTest, TextArgumentsKeepTheirSpaces) {
  ScenarioParse parse = ScenarioRunner::Parse(
      "  # comment\nexpect-pref PlayerName  Big Tank Bob\nexpect-log ----------- welcomegift open\ntype A/B  x y\n",
      "s");
  ASSERT_TRUE(parse.ok()) << parse.error;
  // Stops the test on a wrong count, because the lines below index the commands directly.
  ASSERT_EQ(parse.commands.size(), 3u);
  EXPECT_EQ(parse.commands[0].first, "PlayerName");
  EXPECT_EQ(parse.commands[0].rest, "Big Tank Bob");
  EXPECT_EQ(parse.commands[1].first, "----------- welcomegift open");
  EXPECT_EQ(parse.commands[2].rest, "x y");
  EXPECT_EQ(parse.commands[2].line, 4);
}

class ScenarioRunTest : public testing::EngineFixture {
 protected:
  // Builds two buttons named ClaimBtn under different pages, so the bare name is ambiguous while a
  // path with the page in front picks one. The base set-up must run before any object is created.
  void SetUp() override {
    EngineFixture::SetUp();
    Object& canvas = CreateCanvas("Canvas");
    Object& page = CreateUiObject("GiftPage", &canvas.transform());
    Object& panel = CreateUiObject("Panel", &page.transform());
    Object& claim = CreateUiObject("ClaimBtn", &panel.transform());
    claim.AddComponent<Button>().onClick.AddListener([] { PlayerPrefs::SetInt("claimed", 1); });
    Object& other = CreateUiObject("OtherPage", &canvas.transform());
    CreateUiObject("ClaimBtn", &other.transform()).AddComponent<Button>();
    Object& name = CreateUiObject("NameField", &canvas.transform());
    name.AddComponent<InputField>().onEndEdit.AddListener(
        [](const std::string& t) { PlayerPrefs::SetString("PlayerName", t); });
    Object& volume = CreateUiObject("Volume", &canvas.transform());
    volume.AddComponent<Slider>().onValueChanged.AddListener([](float v) { PlayerPrefs::SetFloat("volume", v); });
    // Only the page is switched off, not its button. OtherPage/ClaimBtn can therefore still be
    // found by path, yet counts as inactive because of its parent.
    other.SetActive(false);
  }

  // Parses and runs one script and returns the runner's status. The engine, the prefs and wallNow
  // carry over between calls in the same test, while the report is emptied first so that it holds
  // the latest run only. A parse error is recorded with EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  int Run(const std::string& script) {
    ScenarioParse parse = ScenarioRunner::Parse(script, "t");
    EXPECT_TRUE(parse.ok()) << parse.error;
    report.str("");
    ScenarioRunner runner(engine(), report);
    // Both lambdas reach into the fixture through this, which is sound because the runner is a
    // local that ends before the fixture does.
    runner.SetWallClock(WallClock{[this] { return wallNow; }, [this](double until) { SleepUntil(until); }});
    return runner.Run(parse.commands, "t");
  }

  // The machine's clock, moved only by the runner's waits; outside work finishes at its moment.
  void SleepUntil(double until) {
    // The maximum keeps the clock from running backwards when the runner asks for a moment already
    // past.
    wallNow = std::max(wallNow, until);
    // The work finishes at the first sleep that reaches its moment. Clearing the moment makes it
    // log once, not on every later sleep.
    if (outsideWorkDoneAt && wallNow >= *outsideWorkDoneAt) {
      Log::Info("document read");
      outsideWorkDoneAt.reset();
    }
  }

  std::ostringstream report;
  double wallNow = 100;
  // Empty while no outside work is pending; otherwise a moment on the wallNow clock, not a
  // duration.
  std::optional<double> outsideWorkDoneAt;
};

TEST_F(ScenarioRunTest, DrivesWidgetsAndChecksTheStore) {
  int status =
      Run("click GiftPage/ClaimBtn\n"
          "type NameField Big Tank\n"
          "slide Volume 0.25\n"
          "expect-pref claimed 1\n"
          "expect-pref PlayerName Big Tank\n"
          "expect-pref volume 0.25\n"
          "expect-no-pref nothing\n"
          "expect-active GiftPage/Panel/ClaimBtn\n"
          "expect-inactive OtherPage/ClaimBtn\n");
  EXPECT_EQ(status, ScenarioRunner::kPassed) << report.str();
}

// The stored kind wins over the look of the text: volume already holds a float, so "1" stays a
// float. For new keys the text decides: 20 becomes an int, 0.5 a float and "a b" a string.
TEST_F(ScenarioRunTest, SetPrefWritesTheKindAlreadyStoredOrTheOneTheTextReadsAs) {
  PlayerPrefs::SetFloat("volume", 1.0f);
  PlayerPrefs::SetString("RankTitle", "Recruit");
  int status =
      Run("set-pref Rank 20\n"
          "set-pref volume 1\n"
          "set-pref speed 0.5\n"
          "set-pref RankTitle Field Marshal\n"
          "set-pref fresh a b\n"
          "expect-pref Rank 20\n"
          "expect-pref volume 1\n"
          "expect-pref RankTitle Field Marshal\n"
          "expect-pref fresh a b\n");
  EXPECT_EQ(status, ScenarioRunner::kPassed) << report.str();
  EXPECT_EQ(PlayerPrefs::GetInt("Rank"), 20);
  EXPECT_FALSE(PlayerPrefs::Store().GetInt("volume").has_value()) << "a float key must not gain an int beside it";
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 1.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("speed"), 0.5f);

  // Relies on the run above having stored Rank as an int, which is why text that is no number is
  // now refused.
  EXPECT_EQ(Run("set-pref Rank top\n"), ScenarioRunner::kFailed);
  EXPECT_NE(report.str().find("Rank holds a whole number, not \"top\""), std::string::npos) << report.str();
  EXPECT_EQ(PlayerPrefs::GetInt("Rank"), 20) << "a refused value leaves the stored one alone";
}

TEST_F(ScenarioRunTest, FailuresSayWhatWasExpectedAndFound) {
  struct Case {
    const char* script;
    const char* message;
  };
  // A bare ClaimBtn is refused although one of the two matches is inactive: the lookup counts
  // inactive objects instead of settling for the active one.
  const Case cases[] = {
      {"expect-pref claimed 1\n", "expected claimed = \"1\", found nothing stored"},
      {"click ClaimBtn\n", "\"ClaimBtn\" matches 2 objects: Canvas/GiftPage/Panel/ClaimBtn Canvas/OtherPage/ClaimBtn"},
      {"click Nothing\n", "no object matches \"Nothing\""},
      {"click OtherPage/ClaimBtn\n", "\"Canvas/OtherPage/ClaimBtn\" is not active"},
      {"click NameField\n", "has no button"},
      {"expect-active OtherPage\n", "expected \"Canvas/OtherPage\" active, found it inactive"},
      {"expect-scene Menu\n", "expected scene Menu"},
      {"expect-log dragons\n", "no logged line contains \"dragons\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), ScenarioRunner::kFailed) << c.script;
    EXPECT_NE(report.str().find(c.message), std::string::npos) << c.script << " reported: " << report.str();
  }
}

TEST_F(ScenarioRunTest, WaitsCountGameTimeAndRealTimeApart) {
  // With the scale at zero game time stands still while unscaled time moves on, so the first run
  // can advance only one of the two clocks.
  Time::SetTimeScale(0);
  EXPECT_EQ(Run("wait-real 1\n"), ScenarioRunner::kPassed);
  // The tolerance of 0.02 s is a little more than one frame of 1/60 s, so a wait may end one frame
  // early or late.
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  Time::SetTimeScale(1);
  // Game time is still zero here, so the expected 2.0 comes from this wait alone.
  EXPECT_EQ(Run("wait 2\nnetwork off\n"), ScenarioRunner::kPassed);
  EXPECT_NEAR(Time::time(), 2.0f, 0.02f);
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
}

// Records, frame by frame, whether the key is down, as a driving script would read it.
struct KeyWatcher : Component {
  KeyCode key = KeyCode::W;
  std::vector<bool> held;
  bool released = false;
  void Update() override {
    // One entry per Update, so the index in held is the frame number since the watcher was added.
    held.push_back(Input::GetKey(key));
    // Latched: once the key-up has been seen, released stays true whatever the later frames read.
    released = released || Input::GetKeyUp(key);
  }
};

TEST_F(ScenarioRunTest, HoldKeepsTheKeyDownForEveryFrameOfTheWaitThenLetsGo) {
  auto& watcher = engine().CreateObject("Watcher").AddComponent<KeyWatcher>();
  EXPECT_EQ(Run("hold W 0.5\n"), ScenarioRunner::kPassed) << report.str();
  // The step takes one frame longer than the wait: 0.5 s is 30 frames with the key down, and one
  // more lets scripts see it go up.
  EXPECT_NEAR(Time::time(), 0.5f + 1.0f / 60, 0.02f);
  // Also guarantees that held is not empty, which end() - 1 and back() below depend on.
  ASSERT_GE(watcher.held.size(), 30u);
  EXPECT_TRUE(std::all_of(watcher.held.begin(), watcher.held.end() - 1, [](bool down) { return down; }));
  EXPECT_FALSE(watcher.held.back());
  EXPECT_TRUE(watcher.released);
}

TEST_F(ScenarioRunTest, RealTimeWaitsKeepTheGameFromOutrunningTheWallClock) {
  // The frames are the ones a plain wait would run; the wall clock has to have caught up with them.
  EXPECT_EQ(Run("wait-real 1.5\n"), ScenarioRunner::kPassed);
  EXPECT_NEAR(Time::unscaledTime(), 1.5f, 0.02f);
  // The clock starts at 100 and moves only through SleepUntil, so 101.5 shows that the runner
  // slept through the whole 1.5 s and did not merely step frames.
  EXPECT_NEAR(wallNow, 101.5, 0.02);
}

TEST_F(ScenarioRunTest, WaitLogRunsFramesUntilOutsideWorkIsLogged) {
  struct Case {
    const char* script;
    std::optional<double> doneAfter;  // real seconds until the outside work logs its line
    int status;
    float gameSeconds;    // how far the game's clock moved, about
    const char* message;  // fragment of the report, when the step fails
  };
  // The work is due after 0.5 s in the first two cases. A limit of 5 s lets the wait end early, at
  // about 0.5 s, while a limit of 0.25 s runs out first. In the third case no work is pending at
  // all.
  const Case cases[] = {
      {"wait-log 5 document read\n", 0.5, ScenarioRunner::kPassed, 0.5f, ""},
      {"wait-log 0.25 document read\n", 0.5, ScenarioRunner::kFailed, 0.25f,
       "line 1: wait-log failed: no logged line contains \"document read\" after 0.25 s of real time"},
      {"wait-log 1 nobody logs this\n", std::nullopt, ScenarioRunner::kFailed, 1.0f, "after 1 s of real time"},
  };
  for (const Case& c : cases) {
    // A "document read" left over from the case before would end the next wait at once.
    Log::Clear();
    // Counted from the present wallNow, because the clock is not set back between cases.
    if (c.doneAfter) outsideWorkDoneAt = wallNow + *c.doneAfter;
    float gameStart = Time::unscaledTime();
    EXPECT_EQ(Run(c.script), c.status) << c.script << report.str();
    EXPECT_NEAR(Time::unscaledTime() - gameStart, c.gameSeconds, 0.05f) << c.script;
    // The passing case has an empty message, which find locates in any report, so this check binds
    // only the failing ones.
    EXPECT_NE(report.str().find(c.message), std::string::npos) << c.script << " reported: " << report.str();
    // The second case gives up before its work is done; left pending, that work would log during
    // the next case's wait.
    outsideWorkDoneAt.reset();
  }
  // A line logged before the wait ends it at once, without a frame.
  float before = Time::unscaledTime();
  Log::Info("document read");
  EXPECT_EQ(Run("wait-log 5 document read\n"), ScenarioRunner::kPassed);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), before);
}

TEST_F(ScenarioRunTest, AutoplayTurnsTheSwitchTheBinaryInstalls) {
  // A runner with no bot behind it fails the step rather than carrying on as if a bot played.
  EXPECT_EQ(Run("autoplay on\n"), ScenarioRunner::kFailed);
  EXPECT_NE(report.str().find("line 1: autoplay failed: this runner has no autoplay bot"), std::string::npos)
      << report.str();

  std::vector<bool> turned;
  // The runner gets the switch from the engine's services, so installing one between two runs is
  // enough to turn the failure into a pass.
  engine().SetService<AutoplaySwitch>(
      std::make_unique<AutoplaySwitch>(AutoplaySwitch{[&turned](bool on) { turned.push_back(on); }}));
  EXPECT_EQ(Run("autoplay on\nwait 0.5\nautoplay off\n"), ScenarioRunner::kPassed) << report.str();
  // One call per autoplay command, in script order; the wait between them adds none.
  EXPECT_EQ(turned, (std::vector<bool>{true, false}));
}

// The binary's exit status for a script: 0 passed, 1 failed expectation, 2 bad script.
int RunBinary(const std::string& script, std::string* output = nullptr) {
  // The process id keeps test processes that run side by side out of each other's directory.
  // Removing the directory before and after use means that no saved prefs pass from one call to
  // the next.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tf-scenario-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before the binary starts.
  std::ofstream(dir / "s.scenario") << script;
  std::string command = std::string(TF_TREADFIRE_BIN) + " --headless --data-dir " + (dir / "data").string() +
                        " --script " + (dir / "s.scenario").string() + " --dump-prefs 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
  // pclose waits for the child and returns a wait status, not the exit code itself, so it has to
  // be decoded below. The pipe is read to its end first, so the child is not cut off while still
  // writing.
  int status = ::pclose(pipe);
  if (output) *output = text;
  std::filesystem::remove_all(dir);
  // A child that did not exit normally, for instance one killed by a signal, gives -1, which
  // matches none of the statuses the tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HeadlessBinaryTest, ExitStatusTellsPassFailAndBadScript) {
  std::string output;
  EXPECT_EQ(RunBinary("wait 0.5\nexpect-no-pref nothing-here\n", &output), 0) << output;
  EXPECT_NE(output.find("active-scene\t"), std::string::npos) << output;
  EXPECT_EQ(RunBinary("expect-pref totalMoney 123456\n", &output), 1) << output;
  // Only the expected half of the message is compared, which leaves open what the game itself
  // stores under totalMoney.
  EXPECT_NE(output.find("expected totalMoney = \"123456\""), std::string::npos) << output;
  EXPECT_EQ(RunBinary("wait 1\nteleport home\n", &output), 2) << output;
  EXPECT_NE(output.find("line 2: unknown command \"teleport\""), std::string::npos) << output;
  // The game binary has the bot behind the command; outside a battle it just waits its turn.
  EXPECT_EQ(
      RunBinary("autoplay on\nwait 0.5\nexpect-log autoplay on\nautoplay off\nexpect-log autoplay off\n", &output), 0)
      << output;
}

}  // namespace
}  // namespace tf
