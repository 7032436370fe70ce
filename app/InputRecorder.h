#pragma once
// --record FILE: writes the run's seed, then at every frame what reached the game that differs
// from the frame before (see InputRecording.h), a checksum every second, and at exit the end line.
// It looks at the input as the game sees it at the start of each frame, so keys from the window, a
// scenario's key presses and the pointer are kept alike; and at the end of each frame the inputs
// the autoplay bot gave the player's tank (drive, shots, shields), as a player's are kept. A
// whole-game run notes its front-end pilot in the header, so that a replay flies it again. Lines are written as they
// happen, so a run that is killed keeps what it played (without an end line, a replay refuses it as cut short).

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/InputRecording.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace tf {

class AutoPlayer;

class InputRecorder : public EngineSystem {
 public:
  // Null, with the reason, when the file cannot be written.
  static std::unique_ptr<InputRecorder> Open(const std::string& path, const Recording& header, Engine& engine,
                                             std::string& why);

  void OnInput() override;
  void OnFrameEnd() override;
  // Writes the end line after the last frame run.
  void Finish();

 private:
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  struct Snapshot {
    float dt = -1;
    std::array<bool, kKeys> held{};
    std::array<float, 4> axes{};
    Vector2 pointer{};
    std::vector<Vector2> touches;
    bool autoplay = false;
    bool network = true;
  };

  InputRecorder(std::ofstream file, Engine& engine);
  Snapshot Take() const;
  bool AutoplayOn() const;
  void Write(const std::string& verb, std::vector<std::string> args);
  void RecordBot();

  std::ofstream file_;
  Engine& engine_;
  mutable Ref<AutoPlayer> bot_;
  const AutoPlayer* shooter_ = nullptr;  // the bot whose shots lastShots_ counts
  int32_t lastShots_ = 0;
  int32_t lastShields_ = 0;
  bool drove_ = false;
  float lastThrottle_ = 0;
  float lastSteer_ = 0;
  Snapshot last_;
  bool first_ = true;
  bool finished_ = false;
};

}  // namespace tf
