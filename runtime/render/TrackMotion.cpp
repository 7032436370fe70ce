// Tread scroll and track dust from the distance the tank covers on the ground.
#include <algorithm>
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
  if (ParticleEmitter* emitter = dust.get()) {
    float rate = speed_ > dustFromSpeed ? speed_ * dustPerMetre : 0;
    // Looked up as the dust starts rather than every frame: the theme changes between battles, and
    // twenty tanks searching the scene each frame would cost more than the dust does. The ground
    // last found stays while it is in play, so the search runs once a battle rather than per start.
    if (rate > 0 && emitter->rate == 0) TakeGroundColour(*emitter);
    emitter->rate = rate;
  }
}

void TrackMotion::TakeGroundColour(ParticleEmitter& emitter) {
  Atmosphere* air = ground_.get();
  if (air == nullptr || !air->isActiveAndEnabled()) air = GroundInPlay();
  if (air == nullptr) return;
  ground_ = air;
  emitter.startColour = air->dust;
  // It thins out and pales a little as it spreads.
  emitter.endColour = {std::min(air->dust.r * 1.1f, 1.0f), std::min(air->dust.g * 1.1f, 1.0f),
                       std::min(air->dust.b * 1.1f, 1.0f), 0};
}

Atmosphere* TrackMotion::GroundInPlay() const {
  for (Atmosphere* air : gameObject().engine().FindObjectsOfType<Atmosphere>()) {
    if (air->isActiveAndEnabled()) return air;
  }
  return nullptr;
}

}  // namespace tf
