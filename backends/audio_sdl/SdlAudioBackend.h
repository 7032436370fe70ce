#pragma once
// The desktop sound device, mixed by SDL2_mixer.

#include <memory>

#include "platform/audio.h"

namespace tf {

// Opens the default sound device; null, with a logged warning, when it cannot be opened.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

}  // namespace tf
