// SDL2_mixer plays each voice on a mixer channel. A channel is reused once its sound has ended, so a
// voice remembers the channel's generation at its start and stops counting as playing once the
// channel has moved on to another sound. A voice's volume and pan are set on its channel before the
// sound starts, so its first buffer is already mixed at the right level and side.
#include "backends/audio_sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/audio_sdl/PendingAudioBackend.h"
#include "backends/sdl_subsystems/SdlSubsystems.h"

namespace tf {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Constant-power panning: a centred voice keeps full level on both sides (SDL2_mixer's own
// convention), and one that moves to a side gets louder there and fades on the other.
void ApplyPan(int channel, Pan pan) {
  pan = std::clamp(pan, -1.0f, 1.0f);
  if (std::abs(pan) < 0.01f) {
    Mix_SetPanning(channel, 255, 255);  // unregisters the effect
    return;
  }
  float angle = (pan + 1) * 0.25f * 3.14159265f;
  float left = std::cos(angle) * 1.41421356f;
  float right = std::sin(angle) * 1.41421356f;
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  Mix_SetPanning(channel, byte(left), byte(right));
}
class SdlAudioBackend : public AudioBackend, public SdlMixClock {
 public:
  SdlAudioBackend() : generations_(kChannels, 0), volumes_(kChannels, 0), pans_(kChannels, 0) {
    // The device may have opened at another rate or layout than asked for.
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&rate_, &format, &outputChannels_);
    bytesPerFrame_ = static_cast<uint64_t>(SDL_AUDIO_BITSIZE(format) / 8 * std::max(outputChannels_, 1));
    Mix_SetPostMix(&SdlAudioBackend::CountMixed, this);
  }

  ~SdlAudioBackend() override {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SdlSubsystems::Quit(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl2_mixer"; }

  VoiceId Play(const AudioClip& clip, float volume, Pan pan, bool loop) override {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) return 0;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 || channel >= kChannels) {
      Log::Warning("every sound channel is busy; \"" + clip.name + "\" is skipped");
      return 0;
    }
    Mix_Volume(channel, MixerVolume(volume));
    ApplyPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return 0;
    auto at = static_cast<size_t>(channel);
    volumes_[at] = volume;
    pans_[at] = pan;
    uint32_t generation = ++generations_[at];
    return (static_cast<VoiceId>(generation) << 8) | static_cast<VoiceId>(channel + 1);
  }

  void Stop(VoiceId voice) override {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
  }

  void SetVolume(VoiceId voice, float volume) override {
    if (int channel = ChannelOf(voice); channel >= 0) {
      Mix_Volume(channel, MixerVolume(volume));
      volumes_[static_cast<size_t>(channel)] = volume;
    }
  }

  void SetPan(VoiceId voice, Pan pan) override {
    int channel = ChannelOf(voice);
    if (channel < 0 || std::abs(pans_[static_cast<size_t>(channel)] - pan) < 0.01f) return;
    ApplyPan(channel, pan);
    pans_[static_cast<size_t>(channel)] = pan;
  }

  float VolumeOf(VoiceId voice) const override {
    int channel = ChannelOf(voice);
    return channel >= 0 ? volumes_[static_cast<size_t>(channel)] : 0.0f;
  }
  Pan PanOf(VoiceId voice) const override {
    int channel = ChannelOf(voice);
    return channel >= 0 ? pans_[static_cast<size_t>(channel)] : 0.0f;
  }

  bool IsPlaying(VoiceId voice) const override {
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
  }

  void SetMasterVolume(float volume) override {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_MasterVolume(MixerVolume(master_));
  }
  float masterVolume() const override { return master_; }

  int rate() const override { return rate_; }
  int outputChannels() const override { return outputChannels_; }

  uint64_t mixedFrames() const override {
    std::lock_guard lock(clockMutex_);
    return mixed_;
  }

  bool WaitUntilMixed(uint64_t frames) const override {
    std::unique_lock lock(clockMutex_);
    while (mixed_ < frames) {
      uint64_t before = mixed_;
      mixedOne_.wait_for(lock, std::chrono::seconds(1));
      if (mixed_ == before) return false;
    }
    return true;
  }

 private:
  // Runs on the mixer's thread after each buffer.
  static void CountMixed(void* self, Uint8* /*stream*/, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    {
      std::lock_guard lock(backend->clockMutex_);
      backend->mixed_ += static_cast<uint64_t>(bytes) / backend->bytesPerFrame_;
    }
    backend->mixedOne_.notify_all();
  }

  // The channel of a voice that still owns it, else -1.
  int ChannelOf(VoiceId voice) const {
    if (voice == 0) return -1;
    int channel = static_cast<int>(voice & 0xff) - 1;
    uint32_t generation = static_cast<uint32_t>(voice >> 8);
    if (channel < 0 || channel >= kChannels || generations_[static_cast<size_t>(channel)] != generation) return -1;
    return channel;
  }

  Mix_Chunk* ChunkOf(const AudioClip& clip) {
    auto it = chunks_.find(clip.name);
    if (it != chunks_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (chunk == nullptr) Log::Error("sound \"" + clip.name + "\" could not be decoded: " + Mix_GetError());
    chunks_[clip.name] = chunk;  // a clip that failed once is not retried every time it plays
    return chunk;
  }

  mutable std::mutex clockMutex_;
  mutable std::condition_variable mixedOne_;
  uint64_t mixed_ = 0;
  int rate_ = kFrequency;
  int outputChannels_ = kOutputChannels;
  uint64_t bytesPerFrame_ = 4;
  std::vector<uint32_t> generations_;
  std::vector<float> volumes_;
  std::vector<Pan> pans_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  float master_ = 1;
};

// Starts SDL's sound and opens the device, on any thread; logs nothing. A failed open leaves the
// subsystem started for the caller to stop, because stopping it waits for SDL's device-watching
// thread (ALSA's wakes every tenth of a second) and a caller off the start path can pay that later.
OpenedAudio OpenDevice(bool& leftStarted) {
  leftStarted = false;
  if (SdlSubsystems::Init(SDL_INIT_AUDIO) != 0) {
    return {nullptr, LogLevel::Warning, std::string("no sound device (") + SDL_GetError() + "); sound stays silent"};
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkSize) != 0) {
    leftStarted = true;
    return {nullptr, LogLevel::Warning,
            std::string("the sound device did not open (") + Mix_GetError() + "); sound stays silent"};
  }
  Mix_AllocateChannels(kChannels);
  return {std::make_unique<SdlAudioBackend>(), LogLevel::Info, "sound through SDL2_mixer"};
}

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlAudioBackend() {
  bool leftStarted = false;
  OpenedAudio opened = OpenDevice(leftStarted);
  if (leftStarted) SdlSubsystems::Quit(SDL_INIT_AUDIO);
  Log::Write(opened.level, opened.note);
  return std::move(opened.device);
}

std::unique_ptr<AudioBackend> StartSdlAudioBackend() {
  return std::make_unique<PendingAudioBackend>([](const PendingAudioBackend::HandOver& handOver) {
    bool leftStarted = false;
    handOver(OpenDevice(leftStarted));
    if (leftStarted) SdlSubsystems::Quit(SDL_INIT_AUDIO);
    // SDL frees what it keeps per thread (its error text) only for threads it started itself.
    SDL_TLSCleanup();
  });
}

}  // namespace tf
