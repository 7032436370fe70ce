// Transforms: local values are stored; world values are composed from the parent chain and kept
// until this transform or one above it changes.
#include <algorithm>

#include "platform/engine.h"
#include "runtime/core/EngineInternals.h"

namespace tf {

// Stores each transform's pose relative to its parent and derives the world pose from the chain
// above, caching the result. Setters that take world values convert them to local ones under the
// parent, so the local pose remains the source and the cache can be rebuilt from it. A change
// makes the cache stale here and in the whole subtree. Reparenting rewrites both child lists and
// then has the object's activity worked out again.
Quaternion Transform::RotationUnder(const WorldPose& above, Quaternion local) {
  return (above.rotation * local).normalized();
}

void Transform::ComposeWorld(const WorldPose& above, Quaternion worldRotation) const {
  // Scale, then rotate, then move: under an unturned parent at x = 10 with scale 2, local x = 3
  // lands at 16.
  world_.position = above.position + above.rotation * Vector3::Scale(above.scale, localPosition_);
  world_.rotation = worldRotation;
  world_.scale = Vector3::Scale(above.scale, localScale_);
}

void Transform::RefreshWorld() const {
  if (parent_ == nullptr) {
    world_ = {localPosition_, localRotation_, localScale_};
  } else {
    const WorldPose& above = parent_->World();
    ComposeWorld(above, RotationUnder(above, localRotation_));
  }
  worldStale_ = false;
  worldStamp_ = ++changeClock_;
}

void Transform::MarkWorldStale() {
  // Stopping here relies on everything below a stale transform being stale already, so code that
  // sets the flag must mark the children too.
  if (worldStale_) return;
  worldStale_ = true;
  for (Transform* child : children_) child->MarkWorldStale();
}

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  NoteLocalChange();
}

void Transform::SetRotation(Quaternion q) {
  // World rotation is parent times local, so the parent's inverse goes on the left. Under a parent
  // turned 30 degrees about y, a wanted 90 is stored as 60.
  localRotation_ = parent_ ? (parent_->rotation().inverse() * q).normalized() : q.normalized();
  NoteLocalChange();
}

// The world pose is known at the end, so it is kept rather than worked out again on the next read.
void Transform::SetRotationAbout(Quaternion rotation, Vector3 point, Vector3 offset) {
  // Comes first, since it discards the cached pose; called at the end it would throw away the one
  // stored below.
  NoteLocalChange();
  if (parent_ == nullptr) {
    localRotation_ = rotation.normalized();
    // Puts the spot at offset, in this transform's own axes, onto point. Unturned, with point (5,
    // 0, 0) and offset (0, 0, -10), the position is (5, 0, 10).
    localPosition_ = point - localRotation_ * offset;
    world_ = {localPosition_, localRotation_, localScale_};
  } else {
    const WorldPose& above = parent_->World();
    localRotation_ = (above.rotation.inverse() * rotation).normalized();
    // Composed from the stored local rotation rather than taken from the argument, so the cache
    // equals what RefreshWorld would compute.
    Quaternion worldRotation = RotationUnder(above, localRotation_);
    localPosition_ = parent_->InverseTransformPoint(point - worldRotation * offset);
    ComposeWorld(above, worldRotation);
  }
  worldStale_ = false;
  worldStamp_ = ++changeClock_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // Undoes TransformPoint in reverse order: move, rotate, scale. An axis with almost no scale
  // cannot be inverted and gives 0 rather than an infinite value.
  Vector3 s = lossyScale();
  Vector3 v = rotation().inverse() * (world - position());
  auto safe = [](float value, float scale) { return std::fabs(scale) < 1e-9f ? 0.0f : value / scale; };
  return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

void Transform::Translate(Vector3 delta, Space space) {
  // In Self space the delta is turned by the rotation but not scaled.
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion turn = Quaternion::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; on the left, as below, about
    // the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
  Vector3 direction = worldPoint - position();
  if (direction.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::RotateTowards(Quaternion target, float maxDegrees) {
  SetRotation(Quaternion::RotateTowards(rotation(), target, maxDegrees));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a cycle
  // Read before the parent changes; afterwards they would be composed from the new one.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  if (parent_ != nullptr) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  NoteLocalChange();
  // Only position and rotation are restored, so the world scale may change with the new parent.
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  // Needs the new parent in place, as activity is worked out from it.
  EngineInternals::OnActiveChanged(owner_->engine(), *owner_);
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* current = this;
  size_t start = 0;
  // Takes one name per level and the first child that bears it, without going back: if two
  // children are called "a" and only the second holds "b", "a/b" gives null. An empty part, as
  // after a trailing slash, looks for a child with an empty name.
  while (current != nullptr && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    }
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

}  // namespace tf
