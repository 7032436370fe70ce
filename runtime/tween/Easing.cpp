// The easing curves. The standard ones come from tweeny; the spring is the game's own pop-up curve.
#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <cstdint>  // tweeny needs it first on g++ 12

#include "platform/tween.h"

namespace tf {
namespace {

// Rises past the target, swings back and settles exactly on it at t = 1.
float Spring(float t) {
  float rest = 1.0f - t;
  return (std::sin(t * Mathf::PI * (0.2f + 2.5f * t * t * t)) * std::pow(rest, 2.2f) + t) * (1.0f + 1.2f * rest);
}

}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return tweeny::easing::linear.run(t, 0.0f, 1.0f);
    case Ease::Spring:
      return Spring(t);
    case Ease::EaseOutElastic:
      return tweeny::easing::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::EaseOutExpo:
      // tweeny's curve stops at 1 - 2^-10; land on the target itself at the end.
      return t >= 1.0f ? 1.0f : tweeny::easing::exponentialOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

}  // namespace tf
