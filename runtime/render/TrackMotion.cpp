// Tread scroll and track dust from the distance the tank covers on the ground.
#include <cmath>

#include "platform/render.h"

namespace tf {

void TrackMotion::Start() { last_ = transform().position(); }

void TrackMotion::Update() {
  Vector3 now = transform().position();
  Vector3 moved = now - last_;
  last_ = now;
  moved.y = 0;
  // Driving backwards runs the tread the other way.
  float along = Vector3::Dot(moved, transform().forward());
  float dt = Time::deltaTime();
  speed_ = dt > 0 ? std::fabs(along) / dt : 0;
  travelled_ += along;
  float offset = travelled_ * treadPerMetre;
  offset -= std::floor(offset);
  for (Ref<MeshRenderer>& track : tracks) {
    if (MeshRenderer* renderer = track.get()) renderer->material.mainTextureOffset = {offset, 0};
  }
  if (ParticleEmitter* emitter = dust.get()) emitter->rate = speed_ > dustFromSpeed ? speed_ * dustPerMetre : 0;
}

}  // namespace tf
