#pragma once
// Tweens: an object's local position, scale or opacity, or a plain value, carried from one value to
// another over a duration along an easing curve. Pop-ups slide and grow in with them. Tweens run
// after the late updates of each frame, on game time unless told to use real time, and end with the
// object they belong to.

#include <cstdint>
#include <functional>

#include "platform/math.h"

namespace tf {

class Object;

enum class Ease {
  Linear,
  // Overshoots the target and settles on it: the pop-ups' entrance curve.
  Spring,
  EaseOutElastic,
  EaseOutExpo,
};

// The eased fraction v for progress t (clamped to 0..1); a tween from a to b shows a + (b - a) * v.
float EaseValue(Ease ease, float t);

// A started tween, configured by chaining: Tween::MoveLocalFrom(o, from, 0.4f).SetEase(Ease::Spring).
// Setting something on a tween that has ended does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id_(id) {}

  TweenHandle& SetEase(Ease ease);
  // Seconds before the tween starts moving; its start value is shown from the moment it is made.
  TweenHandle& SetDelay(float seconds);
  // Runs on real time, so it goes on while the game is paused.
  TweenHandle& SetUseRealTime(bool realTime = true);
  TweenHandle& SetOnComplete(std::function<void()> onComplete);

  uint64_t id() const { return id_; }
  bool isRunning() const;
  explicit operator bool() const { return id_ != 0; }

 private:
  uint64_t id_ = 0;
};

class Tween {
 public:
  // Puts the object's local position at `from` and carries it back to where it was.
  static TweenHandle MoveLocalFrom(Object& object, Vector3 from, float duration);
  // Carries the local position from where it is to `to`.
  static TweenHandle MoveLocal(Object& object, Vector3 to, float duration);
  // Sets the local scale to `from` and carries it back to the scale it had.
  static TweenHandle ScaleFrom(Object& object, Vector3 from, float duration);
  // Carries the opacity of the object's canvas group (or else its image, raw image or text) from
  // what it is to `to`.
  static TweenHandle Fade(Object& object, float to, float duration);
  // Calls onUpdate with the eased value at every frame's step, the last one with `to` itself.
  static TweenHandle Value(Object& owner, float from, float to, float duration, std::function<void(float)> onUpdate);
  // Calls `call` after `delay` seconds.
  static TweenHandle DelayedCall(Object& owner, float delay, std::function<void()> call);

  // Stops every tween of the object where it stands; their completion calls do not run.
  static void Cancel(Object& object);
  static void Cancel(TweenHandle handle);
  static bool IsTweening(const Object& object);
};

}  // namespace tf
