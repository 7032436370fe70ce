// The engine's two loops play all the time the tank exists; only their volumes move, so there is
// no restart click when the tank starts or stops.
#include <algorithm>

#include "platform/audio.h"
#include "platform/physics.h"

namespace tf {

std::pair<float, float> EngineHum::Mix(float speed, float fullSpeed) {
  float share = fullSpeed > 0 ? std::clamp(speed / fullSpeed, 0.0f, 1.0f) : 0.0f;
  // The idle never quite vanishes: a driving engine still rumbles underneath.
  return {1 - 0.7f * share, share};
}

void EngineHum::Start() {
  auto loopOf = [&](const char* name, const std::shared_ptr<AudioClip>& clip) -> AudioSource* {
    if (!clip) return nullptr;
    Object& object = gameObject().engine().CreateObject(name, &transform());
    auto& source = object.AddComponent<AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.positional = true;
    source.minDistance = 15;
    source.maxDistance = 150;
    source.SetVolume(0);
    source.Play();
    return &source;
  };
  idle_ = loopOf("EngineIdle", idleClip);
  drive_ = loopOf("EngineDrive", driveClip);
  Update();
}

void EngineHum::Update() {
  Rigidbody* body = GetComponentInParent<Rigidbody>();
  float speed = body != nullptr ? body->velocity().magnitude() : 0.0f;
  auto [idleShare, driveShare] = Mix(speed, fullSpeed);
  if (AudioSource* source = idle_.get()) source->SetVolume(volume * idleShare);
  if (AudioSource* source = drive_.get()) source->SetVolume(volume * driveShare);
}

}  // namespace tf
