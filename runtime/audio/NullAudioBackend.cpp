// The silent backend: a voice "plays" for its clip's length of real time, or until stopped when it
// loops, so playing state behaves as on a device.
#include <algorithm>
#include <unordered_map>

#include "platform/audio.h"
#include "runtime/core/EngineInternals.h"

namespace tf {
namespace {

// Keeps a table of voices, each with its start time, length and settings, and produces no sound.
// Nothing ticks: whether a voice still plays is worked out when asked, from the engine's unscaled
// clock. The functions after the class connect callers to whichever backend the engine holds,
// installing this one if there is none. The listener writes its pose into that backend, where
// sound sources read it to work out gain and pan.
double RealNow() {
  Engine* engine = Engine::TryCurrent();
  return engine ? EngineInternals::clock(*engine).unscaledTime : 0.0;
}

class NullAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "null"; }

  VoiceId Play(const AudioClip& clip, float volume, Pan pan, bool loop) override {
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{RealNow(), clip.length, loop, volume, pan};
    return id;
  }

  void Stop(VoiceId voice) override { voices_.erase(voice); }

  void SetVolume(VoiceId voice, float volume) override {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = volume;
  }

  void SetPan(VoiceId voice, Pan pan) override {
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.pan = pan;
  }

  float VolumeOf(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
  }
  Pan PanOf(VoiceId voice) const override {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.pan;
  }

  bool IsPlaying(VoiceId voice) const override {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // A 2-second clip started at 10 plays while the clock is below 12; a loop ends only when Stop
    // erases its entry.
    return it->second.loop || RealNow() - it->second.started < it->second.length;
  }

  void SetMasterVolume(float volume) override { master_ = std::clamp(volume, 0.0f, 1.0f); }
  float masterVolume() const override { return master_; }

 private:
  struct Voice {
    double started;
    double length;
    bool loop;
    float volume;
    Pan pan;
  };
  std::unordered_map<VoiceId, Voice> voices_;
  // Starts at 1 because AudioSource takes voice 0 to mean it has no voice.
  VoiceId nextVoice_ = 1;
  float master_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

AudioBackend& CurrentAudioBackend() {
  Engine& engine = Engine::Current();
  if (auto* backend = engine.Service<AudioBackend>()) return *backend;
  return engine.SetService(MakeNullAudioBackend());
}

float AudioListener::volume() { return CurrentAudioBackend().masterVolume(); }
void AudioListener::SetVolume(float volume) { CurrentAudioBackend().SetMasterVolume(volume); }

void AudioListener::Place() {
  ListenerPose& pose = CurrentAudioBackend().listener;
  pose.placed = true;
  pose.position = transform().position();
  pose.right = transform().right();
}

void AudioListener::OnDisable() {
  // The engine may be tearing its services down already.
  Engine* engine = Engine::TryCurrent();
  if (engine == nullptr) return;
  // Looks the service up directly, since CurrentAudioBackend would install a new backend when none
  // is left. Once placed is false, PlaceSound returns its default placement and ignores distance
  // and side.
  if (auto* backend = engine->Service<AudioBackend>()) backend->listener.placed = false;
}

}  // namespace tf
