/*
 * Turns a scenario script into commands and plays them against the engine. Parse checks each line
 * against the verb table and the argument rules and stops at the first bad one, so Execute can use
 * the numbers and key names without testing them again. Run executes the commands in order until
 * one fails or the game asks to quit. Commands that name an object go through Resolve, which
 * insists on exactly one match, and failures are written to the report with their script line. The
 * real-time waits run ordinary frames but hold each one back to the wall clock.
 */
#include "runtime/scenario/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <set>
#include <sstream>

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "runtime/scenario/AutoplaySwitch.h"
#include "runtime/ui/UiPointer.h"

namespace tf {
namespace {

// The flags only say which arguments must not be empty; what the arguments may look like is
// decided in CheckArguments.
struct VerbRule {
  const char* verb;
  bool needsFirst;
  bool needsRest;
};

// A verb has to stand here to get through Parse, and needs a branch of the same name in Execute to
// do anything.
constexpr VerbRule kVerbs[] = {
    {"wait", true, false},          {"wait-real", true, false},
    {"frames", true, false},        {"click", true, false},
    {"click-at", true, true},       {"key", true, false},
    {"type", true, true},           {"slide", true, true},
    {"network", true, false},       {"expect-scene", true, false},
    {"expect-active", true, false}, {"expect-inactive", true, false},
    {"expect-pref", true, true},    {"expect-no-pref", true, false},
    {"expect-log", true, false},    {"expect-no-log", true, false},
    {"autoplay", true, false},      {"wait-log", true, true},
    {"set-pref", true, true},       {"hold", true, true},
};

const VerbRule* FindVerb(const std::string& verb) {
  for (const VerbRule& rule : kVerbs) {
    if (verb == rule.verb) return &rule;
  }
  return nullptr;
}

// Carriage returns count as blanks, so scripts with Windows line ends parse the same. Text that is
// all blanks gives an empty string.
std::string Trim(const std::string& s) {
  size_t start = s.find_first_not_of(" \t\r");
  if (start == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(start, end - start + 1);
}

// The whole text has to be one finite number: "1.5" passes, while "1.5s", "inf" and an empty
// string give nullopt.
std::optional<float> ParseFloat(const std::string& text) {
  float value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Zero is a valid count; "-1", "2.5" and values too large for a long are not.
std::optional<long> ParseCount(const std::string& text) {
  long value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// Checks the arguments that can be checked before the game runs.
std::string CheckArguments(const ScenarioCommand& c) {
  // Execute dereferences the parsed numbers and keys directly, so a rule loosened here must be
  // matched by a test there.
  if (c.verb == "wait" || c.verb == "wait-real") {
    auto seconds = ParseFloat(c.first);
    if (!seconds || *seconds < 0 || !c.rest.empty()) return "\"" + c.verb + "\" takes a number of seconds";
  } else if (c.verb == "wait-log") {
    auto seconds = ParseFloat(c.first);
    if (!seconds || *seconds < 0) return "\"wait-log\" takes a number of seconds, then the text to wait for";
  } else if (c.verb == "frames") {
    if (!ParseCount(c.first) || !c.rest.empty()) return "\"frames\" takes a whole number of frames";
  } else if (c.verb == "key") {
    if (!KeyFromName(c.first) || !c.rest.empty()) return "unknown key \"" + c.first + "\"";
  } else if (c.verb == "hold") {
    // All of the rest has to be one number, so "hold" with a key and "1 2" is refused here too.
    auto seconds = ParseFloat(c.rest);
    if (!KeyFromName(c.first) || !seconds || *seconds < 0) return "\"hold\" takes a key, then a number of seconds";
  } else if (c.verb == "click-at") {
    if (!ParseFloat(c.first) || !ParseFloat(c.rest)) return "\"click-at\" takes a screen position X Y in pixels";
  } else if (c.verb == "slide") {
    if (!ParseFloat(c.rest)) return "\"slide\" takes an object and a number";
  } else if (c.verb == "network" || c.verb == "autoplay") {
    if ((c.first != "on" && c.first != "off") || !c.rest.empty()) return "\"" + c.verb + "\" takes on or off";
  } else if (c.verb == "expect-scene") {
    // "#3" means build index 3 and "#x" is refused; a lone "#" or any other text is taken as a
    // scene name.
    if (c.first.size() > 1 && c.first[0] == '#' && !ParseCount(c.first.substr(1))) {
      return "\"expect-scene #N\" takes a build index";
    }
  }
  return "";
}

// The kind a value is written as: the kind already stored under the key, so a saved state is
// changed and not doubled; for a new key an int when the text is a whole number, a float when it
// is another number, a string otherwise.
PrefKind KindToWrite(const std::string& key, const std::string& text) {
  // The stored kind wins over the look of the text: "5" written to a key that holds a string stays
  // a string.
  for (const PrefEntry& entry : PlayerPrefs::Store().Entries()) {
    if (entry.key == key) return entry.kind;
  }
  int32_t whole = 0;
  // The int must fit 32 bits: "3000000000" overflows here and so becomes a float.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (ec == std::errc() && end == text.data() + text.size()) return PrefKind::Int;
  return ParseFloat(text) ? PrefKind::Float : PrefKind::String;
}

// Climbs from the object to its topmost parent, putting each name in front, which gives for
// example "Canvas/Menu/Play".
std::string PathOf(const Object& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
    path = t->gameObject().name() + "/" + path;
  }
  return path;
}

// An empty path gives no parts. A slash at the end adds nothing, but one at the start or a doubled
// one gives an empty name.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream in(path);
  std::string part;
  while (std::getline(in, part, '/')) parts.push_back(part);
  return parts;
}

// True when the earlier names of the path stand, in order, among the object's ancestors.
bool AncestorsMatch(const Object& object, const std::vector<std::string>& parts) {
  // The last name is the object itself, so matching starts at the one before it and moves up. For
  // "A/C" and an object at A/B/C, wanted starts at 0, B is passed over and A brings it to -1, a
  // match. A single name starts at -1 and matches at once.
  int wanted = static_cast<int>(parts.size()) - 2;
  for (const Transform* t = object.transform().parent(); t != nullptr && wanted >= 0; t = t->parent()) {
    if (t->gameObject().name() == parts[static_cast<size_t>(wanted)]) --wanted;
  }
  return wanted < 0;
}

}  // namespace

// On the first bad line the error is set and parsing ends; the commands read before it are still
// in the result, so callers have to look at ok() first.
ScenarioParse ScenarioRunner::Parse(const std::string& text, const std::string& scriptName) {
  ScenarioParse result;
  std::stringstream in(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(in, raw)) {
    // Counted before blank lines and comments are skipped, so reported numbers agree with the
    // script as written.
    ++lineNumber;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    ScenarioCommand command;
    command.line = lineNumber;
    // "slide Panel/Volume 0.5" gives the verb "slide", first "Panel/Volume" and rest "0.5".
    // Without a blank, find returns npos and the whole line becomes the verb.
    size_t space = line.find_first_of(" \t");
    command.verb = line.substr(0, space);
    if (space != std::string::npos) {
      std::string args = Trim(line.substr(space));
      size_t second = args.find_first_of(" \t");
      command.first = args.substr(0, second);
      if (second != std::string::npos) command.rest = Trim(args.substr(second));
    }
    // expect-log and expect-no-log take the whole rest of the line as their text.
    if (command.verb == "expect-log" || command.verb == "expect-no-log") {
      // Taken from the line again, not joined from first and rest, so the spacing inside the text
      // is kept.
      command.first = space == std::string::npos ? "" : Trim(line.substr(space));
      command.rest.clear();
    }
    const VerbRule* rule = FindVerb(command.verb);
    std::string problem;
    // Unknown verbs and missing arguments are caught first, so CheckArguments sees only verbs from
    // the table with the arguments they need.
    if (rule == nullptr) {
      problem = "unknown command \"" + command.verb + "\"";
    } else if ((rule->needsFirst && command.first.empty()) || (rule->needsRest && command.rest.empty())) {
      problem = "\"" + command.verb + "\" is missing its arguments";
    } else {
      problem = CheckArguments(command);
    }
    if (!problem.empty()) {
      result.error = scriptName + " line " + std::to_string(lineNumber) + ": " + problem;
      return result;
    }
    result.commands.push_back(std::move(command));
  }
  return result;
}

// The engine and the report stream are held by reference and must outlive the runner.
ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& report, float frameSeconds)
    : engine_(engine), report_(report), frameSeconds_(frameSeconds) {}

int ScenarioRunner::Run(const std::vector<ScenarioCommand>& commands, const std::string& scriptName) {
  scriptName_ = scriptName;
  for (const ScenarioCommand& command : commands) {
    // Failure is tested before the quit request, so a command that fails while the game quits
    // still gives kFailed.
    if (!Execute(command)) return kFailed;
    // A quit after a successful command ends the run as passed, and the commands after it are not
    // run.
    if (engine_.quitRequested()) {
      Log::Info("the game quit at " + scriptName + " line " + std::to_string(command.line));
      break;
    }
  }
  return kPassed;
}

// Returns false in every case, so that Execute can report and fail in one return statement.
bool ScenarioRunner::Fail(const ScenarioCommand& command, const std::string& message) {
  report_ << scriptName_ << " line " << command.line << ": " << command.verb << " failed: " << message << "\n";
  return false;
}

Object* ScenarioRunner::Resolve(Engine& engine, const std::string& path, std::string& problem) {
  std::vector<std::string> parts = SplitPath(path);
  if (parts.empty()) {
    problem = "an empty object path";
    return nullptr;
  }
  std::vector<Object*> matches;
  std::vector<std::string> sameName;
  for (Object* object : engine.AllObjects()) {
    // Only the last name of the path picks candidates; the earlier names then narrow them down.
    if (object->name() != parts.back()) continue;
    // Kept even when the ancestors do not fit, so the message can list where objects of that name
    // really are.
    sameName.push_back(PathOf(*object));
    if (AncestorsMatch(*object, parts)) matches.push_back(object);
  }
  // Several matches are an error as well: taking the first would tie the script to the order of
  // AllObjects.
  if (matches.size() == 1) return matches.front();
  std::ostringstream out;
  if (matches.empty()) {
    out << "no object matches \"" << path << "\"";
    if (!sameName.empty()) {
      out << "; objects named \"" << parts.back() << "\":";
      for (const auto& p : sameName) out << " " << p;
    }
  } else {
    out << "\"" << path << "\" matches " << matches.size() << " objects:";
    for (Object* o : matches) out << " " << PathOf(*o);
  }
  problem = out.str();
  return nullptr;
}

// Reports the failure itself, so a caller that gets nullptr returns false without calling Fail
// again.
Object* ScenarioRunner::ResolveActive(const ScenarioCommand& command, const std::string& path) {
  std::string problem;
  Object* object = Resolve(engine_, path, problem);
  if (object == nullptr) {
    Fail(command, problem);
    return nullptr;
  }
  if (!object->activeInHierarchy()) {
    Fail(command, "\"" + PathOf(*object) + "\" is not active");
    return nullptr;
  }
  return object;
}

// Gives the text of every entry under the key, and an empty vector when there is none.
std::vector<std::string> ScenarioRunner::PrefTexts(const std::string& key) {
  std::vector<std::string> texts;
  for (const PrefEntry& entry : PlayerPrefs::Store().Entries()) {
    if (entry.key == key) texts.push_back(entry.text);
  }
  return texts;
}

// One frame, held back until the wall clock has caught up with the game's own clock: the game then
// sees outside work (a download, a server) take as long as it really takes, as a player would.
void ScenarioRunner::RunFramePaced(double wallStart, double gameStart) {
  engine_.RunFrame(frameSeconds_);
  // Both starts stay fixed for the whole wait, so a slow frame is made up by those after it. When
  // the game clock is 0.5 s past its start, the frame is held until 0.5 s past the wall start.
  wallClock_.sleepUntil(wallStart + (Time::unscaledTime() - gameStart));
}

// The same frames as ever (the run stays repeatable); they only no longer outrun the wall clock.
bool ScenarioRunner::WaitReal(float seconds) {
  // The unscaled clock is used, so a changed time scale does not stretch the wait.
  double gameStart = Time::unscaledTime();
  double wallStart = wallClock_.now();
  // The small slack keeps a rounding error in the summed frame times from costing one more frame.
  double until = gameStart + seconds - 1e-6;
  while (Time::unscaledTime() < until && !engine_.quitRequested()) RunFramePaced(wallStart, gameStart);
  return true;
}

bool ScenarioRunner::WaitForLog(const ScenarioCommand& command, float seconds, const std::string& text) {
  double gameStart = Time::unscaledTime();
  double wallStart = wallClock_.now();
  // The log is searched before the time is checked, so a line logged earlier satisfies the wait at
  // once, even with 0 seconds.
  while (!Log::Contains(text)) {
    // The limit is counted on the wall clock, whereas WaitReal ends by the game's clock.
    if (wallClock_.now() - wallStart >= seconds || engine_.quitRequested()) {
      std::ostringstream waited;
      // A stream prints 2 seconds as "2", where std::to_string would give "2.000000".
      waited << seconds;
      return Fail(command, "no logged line contains \"" + text + "\" after " + waited.str() + " s of real time");
    }
    RunFramePaced(wallStart, gameStart);
  }
  return true;
}

bool ScenarioRunner::SetPref(const ScenarioCommand& c) {
  PrefKind kind = KindToWrite(c.first, c.rest);
  // The kind may come from the stored entry and not from the text, so the text is parsed again and
  // can fail: "abc" for a key that holds an int.
  if (kind == PrefKind::Int) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(c.rest.data(), c.rest.data() + c.rest.size(), value);
    if (ec != std::errc() || end != c.rest.data() + c.rest.size())
      return Fail(c, c.first + " holds a whole number, not \"" + c.rest + "\"");
    PlayerPrefs::SetInt(c.first, value);
  } else if (kind == PrefKind::Float) {
    auto value = ParseFloat(c.rest);
    if (!value) return Fail(c, c.first + " holds a number, not \"" + c.rest + "\"");
    PlayerPrefs::SetFloat(c.first, *value);
  } else {
    PlayerPrefs::SetString(c.first, c.rest);
  }
  // Committed at once: the next launch of a split scenario starts from the state written here.
  PlayerPrefs::Save();
  return true;
}

// Expects commands that Parse accepted: the optionals below are dereferenced without a test.
bool ScenarioRunner::Execute(const ScenarioCommand& c) {
  const std::string& verb = c.verb;
  if (verb == "wait") {
    engine_.Advance(*ParseFloat(c.first), frameSeconds_);
    return true;
  }
  if (verb == "wait-real") return WaitReal(*ParseFloat(c.first));
  if (verb == "wait-log") return WaitForLog(c, *ParseFloat(c.first), c.rest);
  if (verb == "frames") {
    engine_.Step(static_cast<int>(*ParseCount(c.first)), frameSeconds_);
    return true;
  }
  if (verb == "key") {
    InputFeed::Tap(*KeyFromName(c.first));
    engine_.Step(1, frameSeconds_);  // the press is seen by the frame that follows it
    return true;
  }
  if (verb == "hold") {
    // Held across every frame of the wait, as a finger on the key would be, then let go in a frame
    // of its own so the release is seen.
    KeyCode key = *KeyFromName(c.first);
    InputFeed::KeyDown(key);
    engine_.Advance(*ParseFloat(c.rest), frameSeconds_);
    InputFeed::KeyUp(key);
    engine_.Step(1, frameSeconds_);
    return true;
  }
  if (verb == "network") {
    Device::SetNetworkReachable(c.first == "on");
    return true;
  }
  if (verb == "autoplay") {
    auto* autoplay = engine_.Service<AutoplaySwitch>();
    // A missing service and a switch with no function in it both fail the command.
    if (autoplay == nullptr || !autoplay->set) return Fail(c, "this runner has no autoplay bot");
    autoplay->set(c.first == "on");
    return true;
  }
  if (verb == "click") {
    Object* object = ResolveActive(c, c.first);
    if (object == nullptr) return false;
    auto* button = object->GetComponent<Button>();
    if (button == nullptr) return Fail(c, "\"" + c.first + "\" has no button");
    // The button goes through UiPointer, not through a direct call on it, so a refused click fails
    // the command.
    if (!UiPointer::Of(engine_).Click(*object)) return Fail(c, "the button \"" + c.first + "\" is not interactable");
    return true;
  }
  if (verb == "click-at") {
    Vector2 at{*ParseFloat(c.first), *ParseFloat(c.rest)};
    UiPointer& pointer = UiPointer::Of(engine_);
    Object* target = pointer.TargetAt(at);
    if (target == nullptr) {
      // Asked only for the message: it names the object standing at that point although nothing
      // there takes a click.
      Object* hit = pointer.HitAt(at);
      return Fail(c, "nothing to click at " + c.first + " " + c.rest +
                         (hit != nullptr ? " (\"" + PathOf(*hit) + "\" is there)" : ""));
    }
    if (!pointer.ClickAt(at)) return Fail(c, "\"" + PathOf(*target) + "\" did not take the click");
    return true;
  }
  if (verb == "type") {
    Object* object = ResolveActive(c, c.first);
    if (object == nullptr) return false;
    auto* field = object->GetComponent<InputField>();
    if (field == nullptr) return Fail(c, "\"" + c.first + "\" has no text input");
    // The rest keeps its inner spaces, so several words can be typed by one command.
    field->SetText(c.rest);
    field->EndEdit();
    return true;
  }
  if (verb == "slide") {
    Object* object = ResolveActive(c, c.first);
    if (object == nullptr) return false;
    auto* slider = object->GetComponent<Slider>();
    if (slider == nullptr) return Fail(c, "\"" + c.first + "\" has no slider");
    slider->SetValue(*ParseFloat(c.rest));
    return true;
  }
  if (verb == "expect-scene") {
    SceneInfo scene = engine_.activeScene();
    bool byIndex = c.first.size() > 1 && c.first[0] == '#';
    bool ok = byIndex ? scene.buildIndex == static_cast<int>(*ParseCount(c.first.substr(1))) : scene.name == c.first;
    if (!ok)
      return Fail(c,
                  "expected scene " + c.first + ", found \"" + scene.name + "\" #" + std::to_string(scene.buildIndex));
    return true;
  }
  if (verb == "expect-active" || verb == "expect-inactive") {
    std::string problem;
    // Resolve and not ResolveActive, since an inactive object has to be found too. A missing
    // object fails both verbs; it does not count as inactive.
    Object* object = Resolve(engine_, c.first, problem);
    bool wantActive = verb == "expect-active";
    if (object == nullptr) return Fail(c, problem);
    if (object->activeInHierarchy() != wantActive) {
      return Fail(c, "expected \"" + PathOf(*object) + "\" " + (wantActive ? "active" : "inactive") + ", found it " +
                         (wantActive ? "inactive" : "active"));
    }
    return true;
  }
  if (verb == "set-pref") return SetPref(c);
  if (verb == "expect-pref") {
    std::vector<std::string> texts = PrefTexts(c.first);
    // One equal entry is enough. The comparison is by text, so "1" and "1.0" differ.
    for (const auto& t : texts) {
      if (t == c.rest) return true;
    }
    std::string found = texts.empty() ? "nothing stored" : "";
    // With nothing stored the loop adds nothing; otherwise the texts are joined as "3", "4".
    for (const auto& t : texts) found += (found.empty() ? "" : ", ") + ("\"" + t + "\"");
    return Fail(c, "expected " + c.first + " = \"" + c.rest + "\", found " + found);
  }
  if (verb == "expect-no-pref") {
    std::vector<std::string> texts = PrefTexts(c.first);
    if (texts.empty()) return true;
    return Fail(c, "expected nothing stored under " + c.first + ", found \"" + texts.front() + "\"");
  }
  if (verb == "expect-log") {
    if (Log::Contains(c.first)) return true;
    return Fail(c, "no logged line contains \"" + c.first + "\"");
  }
  if (verb == "expect-no-log") {
    // Walks the lines instead of asking Contains, so the message can quote the offending one.
    // Lines logged after this command are not covered.
    for (const LogLine& line : Log::Lines()) {
      if (line.text.find(c.first) != std::string::npos) return Fail(c, "a line was logged: \"" + line.text + "\"");
    }
    return true;
  }
  // Reached by a verb that has no branch above, such as one added only to kVerbs.
  return Fail(c, "unknown command");
}

}  // namespace tf
