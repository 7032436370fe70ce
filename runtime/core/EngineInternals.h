#pragma once
// What the runtime's own parts (objects, components, Time, tweens, the audio backend) ask of the
// engine beyond what game code calls. Only runtime/ and what links it include this header; the
// layers keep it out of reach of game/ and content/.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine.h"

namespace tf {

struct EngineClock {
  // Kept in double so that long runs do not drift; Time hands out floats.
  double deltaTime = 0, time = 0, unscaledDeltaTime = 0, unscaledTime = 0, timeScale = 1;
  double fixedTime = 0, fixedAccumulator = 0;
  bool inFixedStep = false;
  int64_t frameCount = 0;
};

class EngineInternals {
 public:
  static const EngineClock& clock(const Engine& engine);
  // Negative scales are taken as 0, a pause.
  static void SetTimeScale(Engine& engine, float scale);

  static void RegisterComponent(Engine& engine, Component& component);
  // Keeps the list of enabled components on active objects that the per-step passes walk.
  static void NoteRunning(Engine& engine, Component& component, bool running);
  static void OnActiveChanged(Engine& engine, Object& object);
  static void Retag(Engine& engine, Object& object, std::string tag);
  static void RequestDestroy(Engine& engine, Object& object, float delay);
  static void RequestDestroy(Engine& engine, Component& component);

  // A null key is a call with no method identity; cancelling or asking with a null key covers every
  // call of the owner.
  static void Schedule(Engine& engine, Component& owner, const MethodKey* key, std::function<void()> call, float delay,
                       float rate);
  static void CancelScheduled(Engine& engine, const Component& owner, const MethodKey* key);
  static bool IsScheduled(const Engine& engine, const Component& owner, const MethodKey* key);

  static RoutineHandle StartRoutine(Engine& engine, Component& owner, Routine routine);
  static void StopRoutine(Engine& engine, const Component& owner, RoutineHandle handle);
  static void StopRoutines(Engine& engine, const Component& owner);
};

}  // namespace tf
