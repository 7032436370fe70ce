#pragma once
// --replay FILE: plays a recording back. Before each frame it feeds the game what reached it at
// that frame of the recorded run, runs the frame for the recorded length, and after each frame that
// carries a checksum compares the state. At the first that differs (another build, a changed
// level) it says so and stops, rather than play a different battle as if it were the same.

#include <cstdint>
#include <string>

#include "app/InputRecording.h"
#include "platform/engine.h"

namespace tf {

class DesktopWindow;

class InputReplay : public EngineSystem {
 public:
  static constexpr int kDiverged = 3;  // exit status of a replay that went astray

  explicit InputReplay(Engine& engine, Recording recording);

  // Plays every recorded frame (in the window at the recorded pace, or headless at once); returns
  // the exit status: 0 when every checksum agreed, kDiverged otherwise.
  int Run(DesktopWindow* window);

  void OnFrameEnd() override;
  const std::string& divergence() const { return divergence_; }

 private:
  float Feed(int64_t frame);
  void Apply(const RecordedEvent& event);
  void Diverge(const std::string& why);
  void FlyThePilot();
  // A whole-game run ends with the pilot's summary and its verdict's exit status.
  int EndAsThePilotDid();

  Engine& engine_;
  Recording recording_;
  size_t next_ = 0;
  float dt_ = 1.0f / 60.0f;
  int fingers_ = 0;
  std::string divergence_;
  bool pilotFlown_ = false;
};

}  // namespace tf
