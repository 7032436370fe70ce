// Sound sources: one main voice that Play restarts, and any number of one-shots on top.
#include <algorithm>

#include "platform/audio.h"

namespace tf {

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != 0) CurrentAudioBackend().SetVolume(voice_, volume_);
}

void AudioSource::Play() {
  AudioBackend& backend = CurrentAudioBackend();
  if (voice_ != 0) backend.Stop(voice_);
  voice_ = 0;
  if (!clip) return;
  voice_ = backend.Play(*clip, volume_, loop);
  playCount_++;
}

void AudioSource::Stop() {
  AudioBackend& backend = CurrentAudioBackend();
  if (voice_ != 0) backend.Stop(voice_);
  voice_ = 0;
  for (VoiceId shot : oneShots_) backend.Stop(shot);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const { return voice_ != 0 && CurrentAudioBackend().IsPlaying(voice_); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  AudioBackend& backend = CurrentAudioBackend();
  std::erase_if(oneShots_, [&](VoiceId shot) { return !backend.IsPlaying(shot); });
  oneShots_.push_back(backend.Play(*oneShot, std::clamp(volume_ * volumeScale, 0.0f, 1.0f), false));
  oneShotCount_++;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

// A source that is switched off falls silent, as on a device.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // The engine may be tearing its services down already; only a live backend is told.
  if (Engine* engine = Engine::TryCurrent(); engine != nullptr && engine->Service<AudioBackend>() != nullptr) Stop();
}

}  // namespace tf
