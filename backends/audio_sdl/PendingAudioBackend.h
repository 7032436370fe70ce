#pragma once
// A sound device that opens on a thread of its own, so that the window, its drawing context and the
// first frame do not wait for it. The game talks to this backend from the start: the master volume
// set before the device is there is kept and handed on, and the first sound played waits for the
// device, so neither is lost. A device that did not open leaves the game silent but with the same
// playing state as a headless run.

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio.h"

namespace tf {

// What opening the device gave: the device (null when it did not open) and the line to log about it.
// The log belongs to the game's thread, so the worker hands the line over rather than writing it.
struct OpenedAudio {
  std::unique_ptr<AudioBackend> device;
  LogLevel level = LogLevel::Info;
  std::string note;
};

class PendingAudioBackend : public AudioBackend {
 public:
  using HandOver = std::function<void(OpenedAudio)>;
  // Runs on the worker: opens the device and hands it over once, then may go on tidying up after a
  // failed open; the game uses the device from the hand-over on, without waiting for the tidying.
  using Opener = std::function<void(const HandOver& handOver)>;

  explicit PendingAudioBackend(Opener opener);
  // Waits for the worker to finish (its tidying included).
  ~PendingAudioBackend() override;

  // The device's name once it is in use; "opening" until then.
  const char* name() const override;
  VoiceId Play(const AudioClip& clip, float volume, Pan pan, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPan(VoiceId voice, Pan pan) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetMasterVolume(float volume) override;
  float masterVolume() const override;
  float VolumeOf(VoiceId voice) const override;
  Pan PanOf(VoiceId voice) const override;

  // True once the device (or the silent stand-in for one that did not open) is in use; checks for
  // a hand-over without waiting.
  bool ready() const { return Ready() != nullptr; }

 private:
  // The device in use, taking it over when the worker has handed it over; null while it opens.
  AudioBackend* Ready() const;
  // The device in use, waiting for the worker's hand-over first.
  AudioBackend& Device() const;
  void Adopt(OpenedAudio opened) const;

  std::promise<OpenedAudio> handed_;
  mutable std::future<OpenedAudio> opening_;
  mutable std::unique_ptr<AudioBackend> device_;
  float master_ = 1;  // set before the device is in use
  std::thread worker_;
};

}  // namespace tf
