#pragma once
// Scenario scripts: drive the running game as a player and a tester would (wait, click, type, press
// keys, switch the network, hand the tank to the autoplay bot) and check what it did (scene, active
// objects, stored values, log lines). The language is described in docs/scenarios.md.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "runtime/scenario/WallClock.h"

namespace tf {

class Engine;
class Object;

struct ScenarioCommand {
  int line = 0;
  std::string verb;
  std::string first;  // the first argument
  std::string rest;   // everything after the first argument, spaces included
};

struct ScenarioParse {
  std::vector<ScenarioCommand> commands;
  std::string error;  // empty when the script is sound
  bool ok() const { return error.empty(); }
};

class ScenarioRunner {
 public:
  static constexpr int kPassed = 0;
  static constexpr int kFailed = 1;
  static constexpr int kBadScript = 2;

  static ScenarioParse Parse(const std::string& text, const std::string& scriptName);

  // `report` receives failures; frames are `frameSeconds` long.
  ScenarioRunner(Engine& engine, std::ostream& report, float frameSeconds = 1.0f / 60.0f);

  // The clock the real-time waits keep pace with (the machine's steady clock unless replaced).
  void SetWallClock(WallClock clock) { wallClock_ = std::move(clock); }

  // Runs the commands in order; returns kPassed or kFailed.
  int Run(const std::vector<ScenarioCommand>& commands, const std::string& scriptName);

  // Looks up an object by name or by a path A/B/C in which each name is below the one before, among
  // all objects, active or not. Fills `problem` when there is no match or more than one.
  static Object* Resolve(Engine& engine, const std::string& path, std::string& problem);

  // The text a stored value prints as; nullopt when nothing is stored under the key.
  static std::vector<std::string> PrefTexts(const std::string& key);

 private:
  bool Execute(const ScenarioCommand& command);
  bool Fail(const ScenarioCommand& command, const std::string& message);
  Object* ResolveActive(const ScenarioCommand& command, const std::string& path);
  bool SetPref(const ScenarioCommand& command);
  bool WaitReal(float seconds);
  bool WaitForLog(const ScenarioCommand& command, float seconds, const std::string& text);
  void RunFramePaced(double wallStart, double gameStart);

  Engine& engine_;
  std::ostream& report_;
  float frameSeconds_;
  std::string scriptName_;
  WallClock wallClock_ = WallClock::Steady();
};

}  // namespace tf
