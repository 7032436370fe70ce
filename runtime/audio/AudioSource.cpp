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

Placement AudioSource::Heard(const AudioBackend& backend) const {
  if (!positional) return {};
  return PlaceSound(backend.listener, transform().position(), minDistance, maxDistance);
}

// The same volume again changes nothing: a world voice follows the listener in Update anyway, and
// an engine sets its loops' volumes every frame.
void AudioSource::SetVolume(float volume) {
  float clamped = std::clamp(volume, 0.0f, 1.0f);
  if (clamped == volume_) return;
  volume_ = clamped;
  if (voice_ == 0) return;
  AudioBackend& backend = CurrentAudioBackend();
  told_.volume = volume_ * Heard(backend).gain;
  backend.SetVolume(voice_, told_.volume);
}

void AudioSource::Play() {
  AudioBackend& backend = CurrentAudioBackend();
  if (voice_ != 0) backend.Stop(voice_);
  voice_ = 0;
  if (!clip) return;
  Placement heard = Heard(backend);
  told_ = {volume_ * heard.gain, heard.pan};
  voice_ = backend.Play(*clip, told_.volume, told_.pan, loop);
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
  Placement heard = Heard(backend);
  float volume = std::clamp(volume_ * volumeScale, 0.0f, 1.0f) * heard.gain;
  oneShots_.push_back(backend.Play(*oneShot, volume, heard.pan, false));
  oneShotCount_++;
}

// A looping world sound (an engine) follows its object and the listener while it plays; one-shots
// are short enough to stay where they started. A voice that already sounds as it should is left
// alone (a tank standing still, heard from a camera that is still too).
void AudioSource::Update() {
  if (!positional || voice_ == 0) return;
  AudioBackend& backend = CurrentAudioBackend();
  Placement heard = Heard(backend);
  float volume = volume_ * heard.gain;
  if (volume == told_.volume && heard.pan == told_.pan) return;
  if (!backend.IsPlaying(voice_)) return;
  backend.SetVolume(voice_, volume);
  backend.SetPan(voice_, heard.pan);
  told_ = {volume, heard.pan};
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
