/*
 * Plays, stops and mutes a scene's audio by looking up sound sources in two numbered lists. Other
 * pages reach it through instance, which Start sets and OnDestroy clears. Playing, stopping,
 * muting and unmuting music do nothing while the music switch is off; PlaySound follows the
 * separate sound switch.
 */
#include "game/frontend/AudioManager.h"

#include <string>

#include "game/GameClassState.h"
#include "game/state/GameData.h"

namespace tf {
namespace {

// The range is checked before the cast, since -1 as a size_t would become a huge index. An empty
// slot counts as a missing number, and callers must handle the null.
AudioSource* SourceAt(const std::vector<Ref<Object>>& list, int number, const char* kind) {
  if (number < 0 || number >= static_cast<int>(list.size()) || !list[static_cast<size_t>(number)]) {
    Log::Error(std::string("this scene has no ") + kind + " number " + std::to_string(number));
    return nullptr;
  }
  auto* source = list[static_cast<size_t>(number)]->GetComponent<AudioSource>();
  if (source == nullptr) Log::Error(std::string(kind) + " number " + std::to_string(number) + " has no sound source");
  return source;
}

}  // namespace

AudioManager* AudioManager::instance = ClassWide(instance);

void AudioManager::Start() { instance = this; }

// A newer manager may already have taken over instance, and the old one going away must not clear
// it.
void AudioManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool AudioManager::MusicAllowed() { return GameData::GetMusicKey() == 0; }

AudioSource* AudioManager::MusicSource(int audioNumber) const { return SourceAt(musicArray, audioNumber, "music"); }
AudioSource* AudioManager::SoundSource(int audioNumber) const { return SourceAt(soundArray, audioNumber, "sound"); }

void AudioManager::PlayMusic(int audioNumber) {
  if (!MusicAllowed()) return;
  AudioSource* track = MusicSource(audioNumber);
  // A track that plays already goes on: restarting it would jump back to its beginning.
  if (track != nullptr && !track->isPlaying()) track->Play();
}

void AudioManager::StopAllMusic() {
  if (!MusicAllowed()) return;
  for (const Ref<Object>& track : musicArray) {
    if (auto* source = track ? track->GetComponent<AudioSource>() : nullptr) source->Stop();
  }
}

// Volume 0 does not stop the tracks, so unmuting needs no new Play call.
void AudioManager::MuteAllMusic() {
  if (MusicAllowed()) SetAllMusicVolume(0);
}

void AudioManager::UnMuteAllMusic() {
  if (MusicAllowed()) SetAllMusicVolume(1);
}

void AudioManager::SetAllMusicVolume(float volume) {
  for (const Ref<Object>& track : musicArray) {
    if (auto* source = track ? track->GetComponent<AudioSource>() : nullptr) source->SetVolume(volume);
  }
}

void AudioManager::PlaySound(int audioNumber) {
  if (GameData::GetSoundKey() != 0) return;
  if (AudioSource* effect = SoundSource(audioNumber)) effect->Play();
}

}  // namespace tf
