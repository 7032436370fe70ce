// The tracer stops where the shot stops: a streak that flew on past a wall or a tank would show
// the player a miss where there was a hit.
#include <algorithm>

#include "platform/render.h"

namespace tf {

void ShotTracer::Fly(Vector3 from, Vector3 to, bool hit) {
  from_ = from;
  Vector3 line = to - from;
  distance_ = line.magnitude();
  direction_ = distance_ > 1e-4f ? line / distance_ : transform().forward();
  travelled_ = 0;
  hit_ = hit;
  impactPlayed_ = false;
  transform().SetPosition(from);
  transform().SetRotation(Quaternion::LookRotation(direction_));
  PlaceStreak();
}

Vector3 ShotTracer::head() const { return from_ + direction_ * std::min(travelled_, distance_); }

Vector3 ShotTracer::tail() const { return from_ + direction_ * std::clamp(travelled_ - length, 0.0f, distance_); }

void ShotTracer::Update() {
  travelled_ += speed * Time::deltaTime();
  if (arrived() && !impactPlayed_) {
    impactPlayed_ = true;
    if (hit_ && impact) Instantiate(impact, from_ + direction_ * distance_, Quaternion::LookRotation(-direction_));
  }
  PlaceStreak();
  if (travelled_ - length >= distance_) Destroy(gameObject());
}

void ShotTracer::PlaceStreak() {
  Object* piece = streak.get();
  if (piece == nullptr) return;
  float near = std::clamp(travelled_ - length, 0.0f, distance_);
  float far = std::min(travelled_, distance_);
  float shown = far - near;
  piece->SetActive(shown > 1e-3f);
  // The streak's own frame is the tracer's: it lies along the shot's line from the start point.
  Vector3 size = piece->transform().localScale();
  piece->transform().SetLocalPosition({0, 0, (near + far) / 2});
  piece->transform().SetLocalScale({size.x, size.y, std::max(shown, 1e-3f)});
}

}  // namespace tf
