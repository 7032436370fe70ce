// Contact and trigger notifications: after every step, each pair of colliders that touches is compared
// with the pairs of the step before; new pairs enter, kept pairs stay, lost pairs exit. Both sides hear
// of it, on the collider's object and on its body's object.
#include "backends/physics_bullet/BulletContacts.h"

#include <algorithm>

#include "backends/physics_bullet/BulletConvert.h"

namespace tf {
namespace {

// Bullet keeps points a little before they touch; closer than this counts as touching.
constexpr float kTouchDistance = 0.01f;

Vector3 StepStartVelocity(const BulletColliderEntry& entry) {
  return entry.owner ? entry.owner->stepStartVelocity : Vector3::zero();
}

}  // namespace

// The objects that hear of a collider's contacts: its own, and its body's when that is another one.
template <class Call>
void BulletContactTracker::ForEachListeningComponent(const Collider& collider, Call call) {
  Object* objects[2] = {&collider.gameObject(), nullptr};
  if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject()) {
    objects[1] = &body->gameObject();
  }
  for (Object* object : objects) {
    if (object == nullptr || !object->activeInHierarchy()) continue;
    // Handlers may add components; the ones there when the notification began hear it.
    listeners_.clear();
    for (const auto& c : object->components()) listeners_.push_back(c.get());
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i]->isActiveAndEnabled()) call(*listeners_[i]);
    }
  }
}

void BulletContactTracker::Collect(btDispatcher& dispatcher, const Resolver& resolve) {
  touches_.clear();
  now_.clear();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouchDistance) continue;
      BulletColliderEntry* a = resolve(manifold->getBody0(), point.m_index0);
      BulletColliderEntry* b = resolve(manifold->getBody1(), point.m_index1);
      if (a == nullptr || b == nullptr || a == b) continue;
      // Bullet's normal points from the second body towards the first.
      Touch touch{{},
                  touches_.size(),
                  FromBt(point.getPositionWorldOnA()),
                  FromBt(point.getPositionWorldOnB()),
                  FromBt(point.m_normalWorldOnB),
                  point.getDistance(),
                  point.getAppliedImpulse()};
      if (a->serial > b->serial) {
        std::swap(a, b);
        std::swap(touch.pointOnFirst, touch.pointOnSecond);
        touch.normalTowardsFirst = -touch.normalTowardsFirst;
      }
      touch.key = {a->serial, b->serial};
      touches_.push_back(touch);
      Pair pair;
      pair.key = touch.key;
      pair.first = a->collider;
      pair.second = b->collider;
      pair.firstSerial = a->serial;
      pair.secondSerial = b->serial;
      pair.trigger = a->collider->isTrigger || b->collider->isTrigger;
      pair.firstVelocity = StepStartVelocity(*a);
      pair.secondVelocity = StepStartVelocity(*b);
      now_.push_back(pair);
    }
  }
  std::sort(touches_.begin(), touches_.end(),
            [](const Touch& a, const Touch& b) { return a.key != b.key ? a.key < b.key : a.order < b.order; });
  // One pair per key (its points all describe the same two colliders), and its run of touches.
  std::sort(now_.begin(), now_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
  now_.erase(std::unique(now_.begin(), now_.end(), [](const Pair& a, const Pair& b) { return a.key == b.key; }),
             now_.end());
  size_t touch = 0;
  for (Pair& pair : now_) {
    pair.firstTouch = touch;
    while (touch < touches_.size() && touches_[touch].key == pair.key) ++touch;
    pair.touchCount = touch - pair.firstTouch;
  }
}

void BulletContactTracker::Update(btDispatcher& dispatcher, const Resolver& resolve, const LiveTest& isLive) {
  Collect(dispatcher, resolve);
  // Both lists are sorted: one walk tells the pairs that ended from those that stay.
  exits_.clear();
  size_t j = 0;
  for (const Pair& before : touching_) {
    while (j < now_.size() && now_[j].key < before.key) ++j;
    if (j < now_.size() && now_[j].key == before.key) {
      now_[j].stays = true;
    } else {
      exits_.push_back(before);
    }
  }
  // Handlers may switch colliders off, which edits touching_; the lists above are settled first.
  for (const Pair& pair : exits_) Deliver(pair, kExit, isLive);
  // A pair forgotten meanwhile has a dead side, which Deliver skips.
  for (const Pair& pair : now_) Deliver(pair, pair.stays ? kStay : kEnter, isLive);
  touching_.clear();
  for (const Pair& pair : now_) {
    if (isLive(pair.first, pair.firstSerial) && isLive(pair.second, pair.secondSerial)) touching_.push_back(pair);
  }
}

void BulletContactTracker::Forget(uint64_t serial) {
  std::erase_if(touching_,
                [serial](const Pair& pair) { return pair.key.first == serial || pair.key.second == serial; });
}

void BulletContactTracker::Deliver(const Pair& pair, Phase phase, const LiveTest& isLive) {
  auto live = [&] { return isLive(pair.first, pair.firstSerial) && isLive(pair.second, pair.secondSerial); };
  if (!live()) return;
  if (pair.trigger) {
    if (phase == kStay) return;
    for (int side = 0; side < 2 && live(); ++side) {
      Collider& self = side == 0 ? *pair.first : *pair.second;
      Collider& other = side == 0 ? *pair.second : *pair.first;
      ForEachListeningComponent(self, [&](Component& c) {
        if (!live()) return;
        phase == kEnter ? c.OnTriggerEnter(other) : c.OnTriggerExit(other);
      });
    }
    return;
  }
  for (int side = 0; side < 2 && live(); ++side) {
    Collider& self = side == 0 ? *pair.first : *pair.second;
    Collider& other = side == 0 ? *pair.second : *pair.first;
    Collision& collision = collision_;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other.gameObject();
    collision.contacts.clear();
    collision.impulse = Vector3::zero();
    collision.relativeVelocity = Vector3::zero();
    if (phase != kExit) {
      for (size_t i = pair.firstTouch; i < pair.firstTouch + pair.touchCount; ++i) {
        const Touch& t = touches_[i];
        Vector3 normal = side == 0 ? t.normalTowardsFirst : -t.normalTowardsFirst;
        Vector3 point = side == 0 ? t.pointOnSecond : t.pointOnFirst;
        collision.contacts.push_back({point, normal, t.separation, &self, &other});
        collision.impulse += normal * t.impulse;
      }
      collision.relativeVelocity =
          side == 0 ? pair.secondVelocity - pair.firstVelocity : pair.firstVelocity - pair.secondVelocity;
    }
    ForEachListeningComponent(self, [&](Component& c) {
      if (!live()) return;
      if (phase == kEnter) c.OnCollisionEnter(collision);
      if (phase == kStay) c.OnCollisionStay(collision);
      if (phase == kExit) c.OnCollisionExit(collision);
    });
  }
}

}  // namespace tf
