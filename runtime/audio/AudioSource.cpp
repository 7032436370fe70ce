// Sound sources: one main voice that Play restarts, and any number of one-shots on top. A positional
// source is heard through the scene's listener: quieter with distance, panned to its side.
#include <algorithm>
#include <cmath>

#include "platform/audio.h"

namespace tf {

Placement PlaceSound(const ListenerPose& listener, Vector3 position, float minDistance, float maxDistance) {
  if (!listener.placed) return {};
  Vector3 offset = position - listener.position;
  float distance = offset.magnitude();
  Placement heard;
  minDistance = std::max(minDistance, 0.01f);
  if (distance >= maxDistance) {
    heard.gain = 0;
  } else if (distance > minDistance) {
    // Inverse-distance fall-off, bent down so that it reaches silence exactly at maxDistance.
    float far = minDistance / std::max(maxDistance, minDistance + 0.01f);
    heard.gain = std::clamp((minDistance / distance - far) / (1 - far), 0.0f, 1.0f);
  }
  // Sounds right next to the ear stay centred rather than jumping from side to side.
  if (distance > 0.5f) heard.pan = std::clamp(Vector3::Dot(offset / distance, listener.right), -1.0f, 1.0f);
  return heard;
}

Placement AudioSource::Heard() const {
  if (!positional) return {};
  return PlaceSound(CurrentAudioBackend().listener, transform().position(), minDistance, maxDistance);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != 0) CurrentAudioBackend().SetVolume(voice_, volume_ * Heard().gain);
}

void AudioSource::Play() {
  AudioBackend& backend = CurrentAudioBackend();
  if (voice_ != 0) backend.Stop(voice_);
  voice_ = 0;
  if (!clip) return;
  Placement heard = Heard();
  voice_ = backend.Play(*clip, volume_ * heard.gain, heard.pan, loop);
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
  Placement heard = Heard();
  float volume = std::clamp(volume_ * volumeScale, 0.0f, 1.0f) * heard.gain;
  oneShots_.push_back(backend.Play(*oneShot, volume, heard.pan, false));
  oneShotCount_++;
}

// A looping world sound (an engine) follows its object and the listener while it plays; one-shots
// are short enough to stay where they started.
void AudioSource::Update() {
  if (!positional || voice_ == 0) return;
  AudioBackend& backend = CurrentAudioBackend();
  if (!backend.IsPlaying(voice_)) return;
  Placement heard = Heard();
  backend.SetVolume(voice_, volume_ * heard.gain);
  backend.SetPan(voice_, heard.pan);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

// A source that is switched off falls silent, as on a device.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // The engine may be tearing its services down already; only a live backend is told.
  if (Engine* engine = Engine::TryCurrent(); engine != nullptr && engine->Service<AudioBackend>() != nullptr) Stop();
}

}  // namespace tf
