/*
 * Connects the settings page to the stored volume and sound switch. Start fills both bars from
 * storage, SetVolume stores a new level and hands it to the listener, and CheckMusicBtn flips the
 * switch and sets music track 0 to full or zero volume through AudioManager.
 */
#include "game/frontend/GameControlSettings.h"

#include "game/frontend/AudioManager.h"
#include "game/state/GameData.h"
#include "platform/audio.h"
#include "platform/prefs.h"

namespace tf {

void GameControlSettings::SetTrackZeroVolume(float volume) {
  if (AudioManager::instance == nullptr) return;
  if (AudioSource* track = AudioManager::instance->MusicSource(0)) track->SetVolume(volume);
}

void GameControlSettings::Start() {
  // Full volume is written on first use, before the read further down needs a value.
  if (!PlayerPrefs::HasKey(GameData::soundKey)) PlayerPrefs::SetFloat(GameData::soundKey, 1.0f);
  SetTrackZeroVolume(GameData::GetSoundKey() != 0 ? 0.0f : 1.0f);
  // Only shown here; the listener takes the stored volume when the control is used.
  float masterVolume = PlayerPrefs::GetFloat(GameData::soundKey);
  if (volumeBarFill) volumeBarFill->fillAmount = masterVolume;
  if (fillImage) fillImage->fillAmount = masterVolume;
}

void GameControlSettings::SetVolume(float volumeChange) {
  if (fillImage) fillImage->fillAmount = volumeChange;
  // Stored first, then clamped in place: 1.4 is cut to 1.0, -0.2 is raised to 0, and the listener
  // gets the clamped figure.
  PlayerPrefs::SetFloat(GameData::soundKey, volumeChange);
  if (PlayerPrefs::GetFloat(GameData::soundKey) >= 1.0f) PlayerPrefs::SetFloat(GameData::soundKey, 1.0f);
  if (PlayerPrefs::GetFloat(GameData::soundKey) <= 0.0f) PlayerPrefs::SetFloat(GameData::soundKey, 0.0f);
  AudioListener::SetVolume(PlayerPrefs::GetFloat(GameData::soundKey));
}

void GameControlSettings::CheckMusicBtn() {
  if (GameData::GetSoundKey() == 0) {
    GameData::SetSoundKey(1);
    SetTrackZeroVolume(0);
    return;
  }
  GameData::SetSoundKey(0);
  SetTrackZeroVolume(1);
  if (AudioManager::instance == nullptr) return;
  AudioSource* track = AudioManager::instance->MusicSource(0);
  // Raising the volume does not start a track; PlayMusic does, if the music switch allows it.
  if (track != nullptr && !track->isPlaying()) AudioManager::instance->PlayMusic(0);
}

}  // namespace tf
