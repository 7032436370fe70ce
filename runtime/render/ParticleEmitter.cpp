// Particles simulated on the game's clock, so that a stepped test sees the same flight as a player.
#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace tf {
namespace {

// Any unit vector perpendicular to `v`.
Vector3 Perpendicular(Vector3 v) {
  Vector3 other = std::fabs(v.y) < 0.9f ? Vector3::up() : Vector3::right();
  return Vector3::Cross(v, other).normalized();
}

}  // namespace

float ParticleEmitter::Random01() {
  // xorshift: cheap, and the same flight for the same seed
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleEmitter::OnEnable() {
  particles_.clear();
  emitTime_ = 0;
  owed_ = 0;
  state_ = seed != 0 ? seed : 1;
  Emit(burst);
}

void ParticleEmitter::Emit(int count) {
  const Transform& t = transform();
  Vector3 axis = t.rotation() * (direction.sqrMagnitude() > 1e-6f ? direction.normalized() : Vector3::up());
  Vector3 side = Perpendicular(axis);
  Vector3 across = Vector3::Cross(axis, side);
  Vector3 from = t.position();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float angle = Random01() * 6.2831853f;
    float tilt = spread * Random01() * 1.5707963f;
    Vector3 heading = axis * std::cos(tilt) + (side * std::cos(angle) + across * std::sin(angle)) * std::sin(tilt);
    Particle p;
    Vector3 offset = (side * (Random01() * 2 - 1) + across * (Random01() * 2 - 1) + axis * (Random01() * 2 - 1));
    p.position = from + offset * emitRadius;
    p.velocity = heading * (speed * (1 + speedJitter * (Random01() * 2 - 1)));
    p.lifetime = std::max(0.05f, lifetime * (1 + lifetimeJitter * (Random01() * 2 - 1)));
    p.size = startSize;
    p.colour = startColour;
    particles_.push_back(p);
  }
}

void ParticleEmitter::Update() {
  float dt = Time::deltaTime();
  if (emitting() && rate > 0) {
    owed_ += rate * dt;
    int now = static_cast<int>(owed_);
    owed_ -= static_cast<float>(now);
    Emit(now);
  }
  emitTime_ += dt;
  if (!particles_.empty()) Fly(dt);
  if (destroyWhenDone && !emitting() && particles_.empty() && !gameObject().isDestroyed()) Destroy(gameObject());
}

// One pass over the particles: the dead are dropped as it goes, the survivors move up in their
// order (the discs are drawn in that order). A survivor is younger than its lifetime, so its share
// of life is already within 0..1.
void ParticleEmitter::Fly(float dt) {
  const float keep = std::max(0.0f, 1 - drag * dt);
  const Vector3 fall{0, -gravity * dt, 0};
  const float sizeFrom = startSize, sizeSpan = endSize - startSize;
  const Color from = startColour;
  const Color span{endColour.r - from.r, endColour.g - from.g, endColour.b - from.b, endColour.a - from.a};
  Particle* all = particles_.data();
  const size_t count = particles_.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    Particle& p = all[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity = p.velocity * keep + fall;
    p.position = p.position + p.velocity * dt;
    float life = p.age / p.lifetime;
    p.size = sizeFrom + sizeSpan * life;
    p.colour = {from.r + span.r * life, from.g + span.g * life, from.b + span.b * life, from.a + span.a * life};
    if (kept != i) all[kept] = p;
    ++kept;
  }
  particles_.resize(kept);
}

}  // namespace tf
