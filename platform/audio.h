#pragma once
// Sound: clips loaded from the game's resources, sound sources on scene objects that play them, and
// the listener's master volume. A device backend does the mixing (SDL2_mixer on the desktop); the
// null backend, used headless and in tests, plays nothing but keeps the same playing state and
// counts, so the game's sound rules can be checked without a sound card.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace tf {

// A sound as stored: the encoded file (WAV) and its length.
struct AudioClip {
  std::string name;
  float length = 0;            // seconds
  std::vector<uint8_t> bytes;  // the whole WAV file

  // The clip at a resource path without extension ("audio/click"); null, with a logged error,
  // when it is missing or not a WAV file we can read.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Reads a WAV file's bytes; null, with a logged error naming `source`, when they are not one.
  static std::shared_ptr<AudioClip> FromWav(std::vector<uint8_t> bytes, const std::string& source);
};

using VoiceId = uint64_t;  // 0: no voice

// The device half. Voices are played clips; a voice that ended or was stopped is no longer playing.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float masterVolume() const = 0;
};

// The backend for headless runs and tests: voices play on the engine's real-time clock.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

// The audio backend of the running engine; the null one when none was installed.
AudioBackend& CurrentAudioBackend();

// Plays a clip from its object. Stopping the source also stops its one-shots.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;

  float volume() const { return volume_; }
  // 0..1; applies to the voice that is playing too.
  void SetVolume(float volume);

  // Plays the clip from its beginning, cutting off what this source was playing.
  void Play();
  void Stop();
  bool isPlaying() const;
  // Plays a clip once on top of whatever plays, at this source's volume times volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

  // Times Play started the clip since creation (not one-shots).
  int playCount() const { return playCount_; }
  int oneShotCount() const { return oneShotCount_; }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float volume_ = 1;
  VoiceId voice_ = 0;
  std::vector<VoiceId> oneShots_;
  int playCount_ = 0;
  int oneShotCount_ = 0;
};

// The global listener: its volume scales everything that plays.
class AudioListener {
 public:
  static float volume();
  // 0..1.
  static void SetVolume(float volume);
};

}  // namespace tf
