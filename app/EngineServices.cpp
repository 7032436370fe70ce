#include "app/EngineServices.h"

#include "backends/audio_sdl/SdlAudioBackend.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace tf {

void InstallEngineServices(Engine& engine, const ServiceOptions& options) {
  // Sound: the mixer when a window is open, else (or when the device will not open) silence.
  std::unique_ptr<AudioBackend> audio = options.windowed ? OpenSdlAudioBackend() : nullptr;
  engine.SetService<AudioBackend>(audio ? std::move(audio) : MakeNullAudioBackend());
}

}  // namespace tf
