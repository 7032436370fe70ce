#pragma once
// Runs the tweens of one engine. It joins the frame as an engine service the first time a tween is
// made, so scenes and tests need no set-up for it.

#include <functional>
#include <map>
#include <memory>

#include "platform/engine.h"
#include "platform/tween.h"

namespace tf {

class TweenSystem : public EngineSystem {
 public:
  enum class Kind { MoveLocal, Scale, Fade, Value, Call };

  struct State {
    uint64_t id = 0;
    Kind kind = Kind::Value;
    Ref<Object> object;
    Vector3 from, to;  // x alone for fades and values
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Linear;
    bool realTime = false;
    double startGameTime = 0;
    double startRealTime = 0;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
  };

  // The tween system of the running engine, installed on first use.
  static TweenSystem& Current();

  // Adds a tween and shows its start value at once.
  uint64_t Add(State state);
  State* Find(uint64_t id);
  void Cancel(uint64_t id);
  void CancelAllOf(const Object& object);
  bool HasTweensOf(const Object& object) const;

  void OnTweens() override;
  void OnObjectDestroyed(Object& object) override;

 private:
  double Now(const State& state) const;
  // Applies the tween at its current time; returns true when it has finished.
  bool Step(State& state);
  static void Apply(State& state, float eased);

  uint64_t nextId_ = 1;
  std::map<uint64_t, std::unique_ptr<State>> tweens_;
};

}  // namespace tf
