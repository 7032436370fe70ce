// A decaying jolt: two sines at unrelated rates, so the picture does not swing on a line.
#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace tf {

void CameraShake::Shake(float strength) { strength_ = std::min(strength_ + std::max(strength, 0.0f), maxStrength); }

void CameraShake::Update() {
  float dt = Time::deltaTime();
  strength_ *= std::exp(-decay * dt);
  if (strength_ < 0.002f) strength_ = 0;
  phase_ += dt * frequency * 6.2831853f;
  offset_ = {std::sin(phase_) * strength_, std::sin(phase_ * 1.37f + 1.1f) * strength_ * 0.7f};
}

}  // namespace tf
