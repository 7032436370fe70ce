#pragma once
// The desktop sound device, mixed by SDL2_mixer.

#include <cstdint>
#include <memory>

#include "platform/audio.h"

namespace tf {

// The output's own clock: sample frames mixed since the device opened, at rate() a second. A
// recording of the output is lined up with what the game played by it.
class SdlMixClock {
 public:
  virtual ~SdlMixClock() = default;
  virtual int rate() const = 0;
  virtual int outputChannels() const = 0;
  virtual uint64_t mixedFrames() const = 0;
  // Blocks until the device has mixed `frames`; false when it has stopped mixing (a second passes
  // without a buffer).
  virtual bool WaitUntilMixed(uint64_t frames) const = 0;
};

// Opens the default sound device; null, with a logged warning, when it cannot be opened.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

// Opens the default sound device on a thread of its own and returns at once: the backend in front
// holds what the game asks for until the device is there, and plays silent when it did not open.
std::unique_ptr<AudioBackend> StartSdlAudioBackend();

}  // namespace tf
