/*
 * Feeds a recording back into the engine and stops as soon as the game departs from it. Run goes
 * frame by frame: Feed applies the events due, the engine runs the frame, and OnFrameEnd compares
 * checksums when the recording has one for that frame. Diverge keeps the mismatch in divergence_,
 * which Run looks at after each frame. Event arguments are used unchecked, so the Recording must
 * come from ParseRecording.
 */
#include "app/InputReplay.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/BattleChecksum.h"
#include "app/FrontEndPilot.h"
#include "app/RecordedDriver.h"
#include "backends/window_sdl/DesktopWindow.h"
#include "platform/device.h"
#include "platform/input.h"

namespace tf {
namespace {

// The parser has checked every number; from_chars reads them the same in any locale.
float FloatOf(const std::string& text) {
  float value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

InputReplay::InputReplay(Engine& engine, Recording recording) : engine_(engine), recording_(std::move(recording)) {}

int InputReplay::Run(DesktopWindow* window) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point due = Clock::now();
  // Starts from the engine's own count, so frames that have already run are not replayed; Feed
  // steps over their events.
  for (int64_t frame = Time::frameCount() + 1; frame <= recording_.endFrame; ++frame) {
    // With a recording of 600 frames, a quit asked for in frame 590 is reported at the top of 591,
    // while one in frame 600 is no divergence because the loop is over by then.
    if (engine_.quitRequested()) {
      Diverge("the run ended at frame " + std::to_string(frame - 1) + ", the recording at frame " +
              std::to_string(recording_.endFrame));
      break;
    }
    if (window != nullptr && window->closeRequested()) break;
    float seconds = Feed(frame);
    if (window != nullptr) {
      // A window shows the battle at the pace it was played.
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(seconds));
      // due adds up frame lengths instead of starting from the present moment, so after a slow
      // frame the sleeps shorten until the pace is caught up.
      std::this_thread::sleep_until(due);
    }
    engine_.RunFrame(seconds);
    if (!divergence_.empty()) break;
  }
  if (!divergence_.empty()) return kDiverged;
  return EndAsThePilotDid();
}

// Called after each "autoplay on"; the flag keeps a later one from installing the pilot again.
void InputReplay::FlyThePilot() {
  // The recorded run put the pilot in just after the bot, before its first frame: so does the replay.
  if (!recording_.pilot || pilotFlown_) return;
  pilotFlown_ = true;
  FrontEndPilot& pilot = FrontEndPilot::Install(engine_);
  pilot.lastLevel = recording_.pilot->first;
  pilot.maxTries = recording_.pilot->second;
}

// Status 1 is for a pilot whose verdict is false; a replay without a pilot ends with 0.
int InputReplay::EndAsThePilotDid() {
  FrontEndPilot* pilot = recording_.pilot ? FrontEndPilot::Find(engine_) : nullptr;
  if (pilot == nullptr) return 0;
  pilot->log().PrintSummary(std::cout, Time::time());
  return pilot->verdict() == false ? 1 : 0;
}

// A "dt" event sets dt_, which then holds until the next one: with dt only at frames 1 and 50,
// frames 2 to 49 run at the length given at 1.
float InputReplay::Feed(int64_t frame) {
  while (next_ < recording_.events.size() && recording_.events[next_].frame < frame) ++next_;
  while (next_ < recording_.events.size() && recording_.events[next_].frame == frame) Apply(recording_.events[next_++]);
  return dt_;
}

void InputReplay::Apply(const RecordedEvent& e) {
  const auto& a = e.args;
  if (e.verb == "dt") {
    dt_ = FloatOf(a[0]);
  } else if (e.verb == "key") {
    KeyCode key = *KeyFromName(a[0]);
    std::stringstream ops(a[1]);
    std::string op;
    while (std::getline(ops, op, ',')) {
      if (op == "down") InputFeed::KeyDown(key);
      if (op == "up") InputFeed::KeyUp(key);
    }
  } else if (e.verb == "axis") {
    InputFeed::SetAxis(*Recording::AxisOf(a[0]), FloatOf(a[1]));
  } else if (e.verb == "pointer") {
    InputFeed::SetMousePosition({FloatOf(a[0]), FloatOf(a[1])});
  } else if (e.verb == "touches") {
    // Finger ids are not kept, only the fingers' order: lift them all and put them back in order.
    for (int finger = 0; finger < fingers_; ++finger) InputFeed::TouchUp(finger);
    fingers_ = std::stoi(a[0]);
    for (int finger = 0; finger < fingers_; ++finger) {
      // Each finger takes two places after the count: finger 1 has its X at index 3 and its Y at
      // 4.
      size_t at = 1 + 2 * static_cast<size_t>(finger);
      InputFeed::TouchDown(finger, {FloatOf(a[at]), FloatOf(a[at + 1])});
    }
  } else if (e.verb == "autoplay" && recording_.botInputs) {
    // The bot's recorded inputs take its place.
    bool on = a[0] == "on";
    const RecordedDriver* driver = RecordedDriver::Find(engine_);
    // A driver that is there but disabled counts as not running; Install then enables it instead
    // of making a second one.
    bool running = driver != nullptr && driver->enabled();
    if (on && !running) RecordedDriver::Install(engine_);
    if (!on && running) RecordedDriver::Uninstall(engine_);
    if (on) FlyThePilot();
  } else if (e.verb == "drive" || e.verb == "fire" || e.verb == "shield") {
    RecordedDriver* driver = RecordedDriver::Find(engine_);
    if (driver == nullptr) return;
    if (e.verb == "drive") driver->Drive(FloatOf(a[0]), FloatOf(a[1]));
    if (e.verb == "fire") driver->FireShots(std::stoi(a[0]));
    if (e.verb == "shield") driver->RaiseShields(std::stoi(a[0]));
  } else if (e.verb == "autoplay") {
    bool on = a[0] == "on";
    const AutoPlayer* bot = AutoPlayer::Find(engine_);
    bool running = bot != nullptr && bot->enabled();
    // A lab battle puts the bot in before the first frame, as it did when it was recorded.
    if (on && !running) AutoPlayer::Install(engine_);
    if (!on && running) AutoPlayer::Uninstall(engine_);
    if (on) FlyThePilot();
  } else if (e.verb == "network") {
    bool on = a[0] == "on";
    if (on != (Device::internetReachability() != NetworkReachability::NotReachable)) Device::SetNetworkReachable(on);
  }
}

void InputReplay::OnFrameEnd() {
  if (!divergence_.empty()) return;
  auto check = recording_.checks.find(Time::frameCount());
  if (check == recording_.checks.end()) return;
  if (BattleChecksum(engine_) != check->second) {
    Diverge("the state after frame " + std::to_string(check->first) + " (game second " + std::to_string(Time::time()) +
            ") differs from the recording's");
  }
}

void InputReplay::Diverge(const std::string& why) {
  // Only the first reason is kept, as later differences may merely follow from it.
  if (divergence_.empty()) divergence_ = "replay diverges: " + why;
}

}  // namespace tf
