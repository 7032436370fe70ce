/*
 * Turns the run's input into lines of text, writing mostly what changed. Open creates the file and
 * its header; then in each frame OnInput compares a fresh Snapshot with the last one, and
 * OnFrameEnd adds what the bot did to the tank and, at intervals, a checksum. Finish writes the
 * end line, after which both frame hooks do nothing. Event lines carry the frame count, which ties
 * them to their frame.
 */
#include "app/InputRecorder.h"

#include "app/AutoPlayer.h"
#include "app/BattleChecksum.h"
#include "app/FrontEndPilot.h"
#include "platform/device.h"
#include "platform/tags.h"
#include "platform/tank_controller.h"

namespace tf {
namespace {

// The order matters: the position here is the index into Snapshot::axes.
constexpr std::array<const char*, 4> kAxisNames = {InputAxes::kHorizontal, InputAxes::kVertical, InputAxes::kMouseX,
                                                   InputAxes::kMouseY};

// The presses and releases that turn `before` into this frame's state of a key, in order.
std::string KeyOps(bool before, bool pressed, bool released, bool held) {
  // A tap within one frame, from up and back to up, gives "down,up"; a held key let go and pressed
  // again gives "up,down". An unchanged key gives an empty string and no line.
  std::string ops;
  bool at = before;
  auto step = [&](bool down) {
    ops += ops.empty() ? "" : ",";
    ops += down ? "down" : "up";
    at = down;
  };
  if (pressed && released) {
    // Both in one frame: the change first, then back (and again when the state ends changed).
    step(!at);
  } else if (pressed) {
    step(true);
  } else if (released) {
    step(false);
  }
  // Catches a state that no press or release explains, such as a key already held at the first
  // frame, so the ops always end at `held`.
  if (at != held) step(held);
  return ops;
}

std::string OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, const Recording& header, Engine& engine,
                                                   std::string& why) {
  // An existing file at this path is emptied.
  std::ofstream file(path, std::ios::trunc);
  Recording written = header;
  // The pilot must be installed, with its limits set, before this call, or the header will not
  // mention it.
  if (const FrontEndPilot* pilot = FrontEndPilot::Find(engine))
    written.pilot = std::make_pair(pilot->lastLevel, pilot->maxTries);
  // Flushed at once so that a failed write shows in the check below rather than later in the run.
  file << written.Header() << std::flush;
  if (!file) {
    why = "cannot write the recording " + path;
    return nullptr;
  }
  return std::unique_ptr<InputRecorder>(new InputRecorder(std::move(file), engine));
}

InputRecorder::InputRecorder(std::ofstream file, Engine& engine) : file_(std::move(file)), engine_(engine) {}

InputRecorder::Snapshot InputRecorder::Take() const {
  Snapshot s;
  s.dt = Time::unscaledDeltaTime();
  for (size_t i = 0; i < kKeys; ++i) s.held[i] = Input::GetKey(static_cast<KeyCode>(i));
  for (size_t i = 0; i < kAxisNames.size(); ++i) s.axes[i] = Input::GetAxis(kAxisNames[i]);
  s.pointer = Input::mousePosition();
  for (int i = 0; i < Input::touchCount(); ++i) s.touches.push_back(Input::GetTouchPosition(i));
  s.autoplay = AutoplayOn();
  s.network = Device::internetReachability() != NetworkReachability::NotReachable;
  return s;
}

bool InputRecorder::AutoplayOn() const {
  // The bot is looked for by its carrier's name only while none is known: a look through every
  // component each frame would double the cost of a recorded battle.
  if (!bot_) {
    Object* carrier = engine_.FindObject(AutoPlayer::kObjectName, true);
    bot_ = carrier != nullptr ? carrier->GetComponent<AutoPlayer>() : nullptr;
  }
  const AutoPlayer* bot = bot_.get();
  // A bot that is present but disabled counts as off.
  return bot != nullptr && !bot->gameObject().isDestroyed() && bot->enabled();
}

void InputRecorder::Write(const std::string& verb, std::vector<std::string> args) {
  // Not flushed here: the line may wait in the stream's buffer until the next check line or the
  // end line.
  file_ << Recording::EventLine({Time::frameCount(), verb, std::move(args)});
}

void InputRecorder::OnInput() {
  if (finished_) return;
  Snapshot now = Take();
  // On the first frame the time step, axes, pointer, autoplay and network are written whatever
  // their values, giving a full starting state. Keys and touches are compared with "none held"
  // instead.
  if (first_ || now.dt != last_.dt) Write("dt", {Recording::FloatText(now.dt)});
  // Starts at 1: key code 0 is read into the snapshot but never written.
  for (size_t i = 1; i < kKeys; ++i) {
    auto key = static_cast<KeyCode>(i);
    std::string ops = KeyOps(last_.held[i], Input::GetKeyDown(key), Input::GetKeyUp(key), now.held[i]);
    if (!ops.empty()) Write("key", {KeyName(key), ops});
  }
  for (size_t i = 0; i < kAxisNames.size(); ++i) {
    if (first_ || now.axes[i] != last_.axes[i]) {
      Write("axis", {Recording::RecordedAxisName(kAxisNames[i]), Recording::FloatText(now.axes[i])});
    }
  }
  if (first_ || now.pointer.x != last_.pointer.x || now.pointer.y != last_.pointer.y) {
    Write("pointer", {Recording::FloatText(now.pointer.x), Recording::FloatText(now.pointer.y)});
  }
  bool touchesMoved = now.touches.size() != last_.touches.size();
  // A differing count skips this loop, which keeps the index within both lists.
  for (size_t i = 0; !touchesMoved && i < now.touches.size(); ++i) {
    touchesMoved = now.touches[i].x != last_.touches[i].x || now.touches[i].y != last_.touches[i].y;
  }
  if (touchesMoved) {
    // The count first, then x and y of each touch: two touches make five arguments, and lifting
    // the last finger writes a lone 0.
    std::vector<std::string> args{std::to_string(now.touches.size())};
    for (Vector2 at : now.touches) {
      args.push_back(Recording::FloatText(at.x));
      args.push_back(Recording::FloatText(at.y));
    }
    Write("touches", std::move(args));
  }
  if (first_ || now.autoplay != last_.autoplay) Write("autoplay", {OnOff(now.autoplay)});
  if (first_ || now.network != last_.network) Write("network", {OnOff(now.network)});
  last_ = std::move(now);
  first_ = false;
}

void InputRecorder::RecordBot() {
  const AutoPlayer* bot = AutoplayOn() ? bot_.get() : nullptr;
  if (bot != shooter_) {
    shooter_ = bot;
    lastShots_ = 0;  // a new bot counts from 0
    lastShields_ = 0;
  }
  Object* car = bot != nullptr ? engine_.FindWithTag(tags::kPlayerCar) : nullptr;
  const TankController* tank = car != nullptr ? car->GetComponent<TankController>() : nullptr;
  // Without a bot no car is looked up, so tank is null here and the uses of bot below are reached
  // only when there is one.
  if (tank == nullptr || !tank->externalController) return;
  float throttle = tank->throttleInput();
  float steer = tank->steerInput();
  // drove_ forces the first drive line, which would otherwise be lost when the bot starts at 0, 0,
  // the same as the initial values.
  if (!drove_ || throttle != lastThrottle_ || steer != lastSteer_) {
    Write("drive", {Recording::FloatText(throttle), Recording::FloatText(steer)});
  }
  drove_ = true;
  lastThrottle_ = throttle;
  lastSteer_ = steer;
  // The bot keeps running totals while the file holds steps: going from 3 to 5 shots writes a fire
  // of 2.
  if (bot->shotsFired > lastShots_) Write("fire", {std::to_string(bot->shotsFired - lastShots_)});
  lastShots_ = bot->shotsFired;
  if (bot->shieldsRaised > lastShields_) Write("shield", {std::to_string(bot->shieldsRaised - lastShields_)});
  lastShields_ = bot->shieldsRaised;
}

void InputRecorder::OnFrameEnd() {
  if (finished_) return;
  // Comes before the check, so the bot's lines stand ahead of their frame's checksum in the file.
  RecordBot();
  if (Time::frameCount() % Recording::kCheckFrames != 0) return;
  file_ << Recording::CheckLine(Time::frameCount(), BattleChecksum(engine_)) << std::flush;
}

void InputRecorder::Finish() {
  if (finished_) return;
  // Also makes a second call harmless and keeps any later frame from writing past the end line.
  finished_ = true;
  file_ << Recording::EndLine(Time::frameCount()) << std::flush;
}

}  // namespace tf
