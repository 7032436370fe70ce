#pragma once
// A scene's music tracks and sound effects, played by number for the other pages, honouring the
// player's music and sound switches.

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"

namespace tf {

class AudioManager : public Component {
 public:
  std::vector<Ref<Object>> musicArray;  // each with a sound source; a track's number is its position
  std::vector<Ref<Object>> soundArray;  // the effects, numbered the same way

  // The manager that started most recently: each scene's own once it has started.
  static AudioManager* instance;

  void Start() override;
  void OnDestroy() override;

  void PlayMusic(int audioNumber);
  void StopAllMusic();
  void MuteAllMusic();
  void UnMuteAllMusic();
  void PlaySound(int audioNumber);

  // The sound source of a track or effect; null (with a logged error) for a number the scene lacks.
  AudioSource* MusicSource(int audioNumber) const;
  AudioSource* SoundSource(int audioNumber) const;

 private:
  static bool MusicAllowed();
  void SetAllMusicVolume(float volume);
};

}  // namespace tf
