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
#include "platform/math.h"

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

// Where the player hears from: the listener's position and its right-hand direction.
struct ListenerPose {
  bool placed = false;  // no listener in the scene: positional sounds play as if at the ear
  Vector3 position{0, 0, 0};
  Vector3 right{1, 0, 0};
};

// How a voice sits in the stereo field: -1 all left, 0 centre, 1 all right.
using Pan = float;

// The device half. Voices are played clips; a voice that ended or was stopped is no longer playing.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  virtual VoiceId Play(const AudioClip& clip, float volume, Pan pan, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPan(VoiceId voice, Pan pan) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float masterVolume() const = 0;
  // The volume and pan a voice was last given; for voices no longer known, 0 and 0.
  virtual float VolumeOf(VoiceId voice) const = 0;
  virtual Pan PanOf(VoiceId voice) const = 0;

  // Moved by the scene's AudioListener every frame.
  ListenerPose listener;
};

// The backend for headless runs and tests: voices play on the engine's real-time clock.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

// The audio backend of the running engine; the null one when none was installed.
AudioBackend& CurrentAudioBackend();

// How loud and where a sound at `position` is heard by `listener`, for a source whose volume is
// full up to `minDistance` and fades out to silence at `maxDistance`.
struct Placement {
  float gain = 1;
  Pan pan = 0;
};
Placement PlaceSound(const ListenerPose& listener, Vector3 position, float minDistance, float maxDistance);

// Plays a clip from its object. Stopping the source also stops its one-shots.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  // Plays each time the source is switched on (and when it is created switched on).
  bool playOnAwake = false;
  // A world sound: its volume falls off with the listener's distance and it pans to the side it
  // is on. A flat sound (menus, music) plays the same wherever it is.
  bool positional = false;
  float minDistance = 1;
  float maxDistance = 500;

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

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Placement Heard(const AudioBackend& backend) const;

  float volume_ = 1;
  VoiceId voice_ = 0;
  // What the playing voice was last given.
  struct Told {
    float volume = 0;
    Pan pan = 0;
  };
  Told told_;
  std::vector<VoiceId> oneShots_;
  int playCount_ = 0;
  int oneShotCount_ = 0;
};

// The listener: its volume scales everything that plays. As a component (on the camera) it is the
// ear that positional sounds are heard from.
class AudioListener : public Component {
 public:
  static float volume();
  // 0..1.
  static void SetVolume(float volume);

  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }
  void OnDisable() override;

 private:
  void Place();
};

// A tank's engine: an idle loop and a driving loop, cross-faded by the speed of the rigid body it
// sits on, so the hum rises as the tank speeds up.
class EngineHum : public Component {
 public:
  std::shared_ptr<AudioClip> idleClip;
  std::shared_ptr<AudioClip> driveClip;
  float fullSpeed = 20;  // metres per second at which only the driving loop sounds
  float volume = 0.25f;  // under the shots: it is always there

  // The idle and driving shares of the volume at a speed.
  static std::pair<float, float> Mix(float speed, float fullSpeed);

  AudioSource* idle() const { return idle_.get(); }
  AudioSource* drive() const { return drive_.get(); }

  void Start() override;
  void Update() override;

 private:
  Ref<AudioSource> idle_;
  Ref<AudioSource> drive_;
};

}  // namespace tf
