#include "backends/audio_sdl/PendingAudioBackend.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace tf {
namespace {

OpenedAudio NothingHandedOver() {
  return {nullptr, LogLevel::Warning, "the sound device did not open (no device was handed over); sound stays silent"};
}

}  // namespace

PendingAudioBackend::PendingAudioBackend(Opener opener) : opening_(handed_.get_future()) {
  auto work = [this, opener = std::move(opener)] {
    bool handed = false;
    HandOver handOver = [this, &handed](OpenedAudio opened) {
      if (handed) return;  // the first device stays; a second could not be told apart from it
      handed = true;
      handed_.set_value(std::move(opened));
    };
    try {
      opener(handOver);
    } catch (...) {
      // An exception must not end the game from a thread of its own; the game plays silent.
    }
    if (!handed) handed_.set_value(NothingHandedOver());
  };
  try {
    worker_ = std::thread(work);
  } catch (const std::system_error&) {
    work();  // no thread to be had: the device opens here, as it did before it had one
  }
}

PendingAudioBackend::~PendingAudioBackend() {
  if (worker_.joinable()) worker_.join();
  // A game that never made a sound still gets the line about its device, and the device closes
  // here, on the thread that would have used it.
  Ready();
}

AudioBackend* PendingAudioBackend::Ready() const {
  if (device_ == nullptr && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Adopt(opening_.get());
  }
  return device_.get();
}

AudioBackend& PendingAudioBackend::Device() const {
  if (device_ == nullptr) Adopt(opening_.get());
  return *device_;
}

void PendingAudioBackend::Adopt(OpenedAudio opened) const {
  device_ = opened.device ? std::move(opened.device) : MakeNullAudioBackend();
  device_->SetMasterVolume(master_);
  if (!opened.note.empty()) Log::Write(opened.level, opened.note);
}

const char* PendingAudioBackend::name() const {
  const AudioBackend* device = Ready();
  return device != nullptr ? device->name() : "opening";
}

VoiceId PendingAudioBackend::Play(const AudioClip& clip, float volume, Pan pan, bool loop) {
  return Device().Play(clip, volume, pan, loop);
}

// A voice comes only from Play, which waits for the device: while it opens, no voice is ours.
void PendingAudioBackend::Stop(VoiceId voice) {
  if (AudioBackend* device = Ready()) device->Stop(voice);
}

void PendingAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (AudioBackend* device = Ready()) device->SetVolume(voice, volume);
}

void PendingAudioBackend::SetPan(VoiceId voice, Pan pan) {
  if (AudioBackend* device = Ready()) device->SetPan(voice, pan);
}

bool PendingAudioBackend::IsPlaying(VoiceId voice) const {
  const AudioBackend* device = Ready();
  return device != nullptr && device->IsPlaying(voice);
}

float PendingAudioBackend::VolumeOf(VoiceId voice) const {
  const AudioBackend* device = Ready();
  return device != nullptr ? device->VolumeOf(voice) : 0.0f;
}

Pan PendingAudioBackend::PanOf(VoiceId voice) const {
  const AudioBackend* device = Ready();
  return device != nullptr ? device->PanOf(voice) : 0.0f;
}

void PendingAudioBackend::SetMasterVolume(float volume) {
  if (AudioBackend* device = Ready()) {
    device->SetMasterVolume(volume);
  } else {
    master_ = std::clamp(volume, 0.0f, 1.0f);
  }
}

float PendingAudioBackend::masterVolume() const {
  const AudioBackend* device = Ready();
  return device != nullptr ? device->masterVolume() : master_;
}

}  // namespace tf
