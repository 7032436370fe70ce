// Particles simulated on the game's clock, so that a stepped test sees the same flight as a player.
#include <algorithm>
#include <cmath>

#include "platform/render.h"

namespace tf {
namespace {

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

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
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float angle = Random01() * 6.2831853f;
    float tilt = spread * Random01() * 1.5707963f;
    Vector3 heading = axis * std::cos(tilt) + (side * std::cos(angle) + across * std::sin(angle)) * std::sin(tilt);
    Particle p;
    Vector3 offset = (side * (Random01() * 2 - 1) + across * (Random01() * 2 - 1) + axis * (Random01() * 2 - 1));
    p.position = t.position() + offset * emitRadius;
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
  float keep = std::max(0.0f, 1 - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity * keep + Vector3{0, -gravity * dt, 0};
    p.position = p.position + p.velocity * dt;
    float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = startSize + (endSize - startSize) * life;
    p.colour = Mix(startColour, endColour, life);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (destroyWhenDone && !emitting() && particles_.empty() && !gameObject().isDestroyed()) Destroy(gameObject());
}

}  // namespace tf
