#pragma once
// A scene object with an audio source over a two-second stand-in clip, for the scene's music and
// sounds in tests.

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"

namespace tf::testing {

inline Object& CreateAudioTrack(Engine& engine, const std::string& name, bool loop) {
  Object& object = engine.CreateObject(name);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = std::make_shared<AudioClip>();
  source.clip->name = name;
  source.clip->length = 2.0f;
  source.loop = loop;
  return object;
}

}  // namespace tf::testing
