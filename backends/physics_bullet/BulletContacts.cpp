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

void BulletContactTracker::HearingObjects(const Collider& collider, Rigidbody* body, Object* (&objects)[2]) {
  objects[0] = &collider.gameObject();
  objects[1] = body != nullptr && &body->gameObject() != &collider.gameObject() ? &body->gameObject() : nullptr;
}

bool BulletContactTracker::AnyoneListens(const Collider& collider, Rigidbody* body, Component::IdleHook hook) {
  Object* objects[2];
  HearingObjects(collider, body, objects);
  for (Object* object : objects) {
    if (object != nullptr && object->activeInHierarchy() && object->AnyComponentTakes(hook)) return true;
  }
  return false;
}

// Components that do not implement the notification are passed over.
template <class Call>
void BulletContactTracker::ForEachListeningComponent(const Collider& collider, Rigidbody* body,
                                                     Component::IdleHook hook, Call call) {
  Object* objects[2];
  HearingObjects(collider, body, objects);
  for (Object* object : objects) {
    if (object == nullptr || !object->activeInHierarchy() || !object->AnyComponentTakes(hook)) continue;
    // Handlers may add components; the ones there when the notification began hear it.
    listeners_.clear();
    for (const auto& c : object->components()) {
      if (!c->isIdle(hook)) listeners_.push_back(c.get());
    }
    for (size_t i = 0; i < listeners_.size(); ++i) {
      if (listeners_[i]->isActiveAndEnabled()) call(*listeners_[i]);
    }
  }
}

// The pair of two colliders in this step's list; points of one pair mostly come one after another,
// so the last pair is tried first.
BulletContactTracker::Pair& BulletContactTracker::PairFor(BulletColliderEntry& a, BulletColliderEntry& b) {
  const Key key{a.serial, b.serial};
  if (!now_.empty() && now_.back().key == key) return now_.back();
  // The keys alone are scanned: a pair is many times their size.
  for (size_t i = 0; i < nowKeys_.size(); ++i) {
    if (nowKeys_[i] == key) return now_[i];
  }
  nowKeys_.push_back(key);
  Pair& pair = now_.emplace_back();
  pair.key = key;
  pair.first = a.collider;
  pair.second = b.collider;
  pair.firstBody = a.attached;
  pair.secondBody = b.attached;
  pair.firstSerial = a.serial;
  pair.secondSerial = b.serial;
  pair.trigger = a.collider->isTrigger || b.collider->isTrigger;
  pair.firstVelocity = StepStartVelocity(a);
  pair.secondVelocity = StepStartVelocity(b);
  return pair;
}

void BulletContactTracker::Collect(btDispatcher& dispatcher) {
  touches_.clear();
  now_.clear();
  nowKeys_.clear();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouchDistance) continue;
      BulletColliderEntry* a = ResolveBulletEntry(manifold->getBody0(), point.m_index0);
      BulletColliderEntry* b = ResolveBulletEntry(manifold->getBody1(), point.m_index1);
      if (a == nullptr || b == nullptr || a == b) continue;
      // The pair's first side is the lower serial, whichever of Bullet's two bodies that is.
      const bool flipped = a->serial > b->serial;
      Pair& pair = flipped ? PairFor(*b, *a) : PairFor(*a, *b);
      const size_t index = touches_.size();
      Touch& touch = touches_.emplace_back();
      const Vector3 onA = FromBt(point.getPositionWorldOnA());
      const Vector3 onB = FromBt(point.getPositionWorldOnB());
      // Bullet's normal points from its second body towards its first.
      const Vector3 towardsA = FromBt(point.m_normalWorldOnB);
      touch.pointOnFirst = flipped ? onB : onA;
      touch.pointOnSecond = flipped ? onA : onB;
      touch.normalTowardsFirst = flipped ? -towardsA : towardsA;
      touch.separation = point.getDistance();
      touch.impulse = point.getAppliedImpulse();
      if (pair.lastTouch == kNoTouch) {
        pair.firstTouch = index;
      } else {
        touches_[pair.lastTouch].next = index;
      }
      pair.lastTouch = index;
    }
  }
  // Ordered by the two serials, so that notifications go out the same way on every run.
  std::sort(now_.begin(), now_.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
}

bool BulletContactTracker::IsLive(const Pair& pair) const {
  for (uint64_t serial : forgotten_) {
    if (serial == pair.firstSerial || serial == pair.secondSerial) return false;
  }
  return true;
}

void BulletContactTracker::Update(btDispatcher& dispatcher) {
  forgotten_.clear();
  Collect(dispatcher);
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
  for (Pair& pair : exits_) {
    // A body may have left since the step before; an ending pair asks its colliders afresh.
    if (IsLive(pair)) {
      pair.firstBody = pair.first->attachedRigidbody();
      pair.secondBody = pair.second->attachedRigidbody();
    }
    Deliver(pair, kExit);
  }
  // A pair forgotten meanwhile has a dead side, which Deliver skips.
  for (const Pair& pair : now_) Deliver(pair, pair.stays ? kStay : kEnter);
  if (forgotten_.empty()) {
    touching_.swap(now_);  // cleared at the next collect
    return;
  }
  touching_.clear();
  for (const Pair& pair : now_) {
    if (IsLive(pair)) touching_.push_back(pair);
  }
}

void BulletContactTracker::Forget(uint64_t serial) {
  forgotten_.push_back(serial);
  std::erase_if(touching_,
                [serial](const Pair& pair) { return pair.key.first == serial || pair.key.second == serial; });
}

void BulletContactTracker::Deliver(const Pair& pair, Phase phase) {
  auto live = [&] { return IsLive(pair); };
  if (!live()) return;
  if (pair.trigger) {
    if (phase == kStay) return;
    for (int side = 0; side < 2 && live(); ++side) {
      Collider& self = side == 0 ? *pair.first : *pair.second;
      Collider& other = side == 0 ? *pair.second : *pair.first;
      Rigidbody* selfBody = side == 0 ? pair.firstBody : pair.secondBody;
      auto hook = phase == kEnter ? Component::kIdleTriggerEnter : Component::kIdleTriggerExit;
      ForEachListeningComponent(self, selfBody, hook, [&](Component& c) {
        if (!live()) return;
        phase == kEnter ? c.OnTriggerEnter(other) : c.OnTriggerExit(other);
      });
    }
    return;
  }
  for (int side = 0; side < 2 && live(); ++side) {
    Collider& self = side == 0 ? *pair.first : *pair.second;
    Collider& other = side == 0 ? *pair.second : *pair.first;
    Rigidbody* selfBody = side == 0 ? pair.firstBody : pair.secondBody;
    auto hook = phase == kEnter  ? Component::kIdleCollisionEnter
                : phase == kStay ? Component::kIdleCollisionStay
                                 : Component::kIdleCollisionExit;
    // Most pairs rest on the ground step after step and nobody there takes the notification.
    if (!AnyoneListens(self, selfBody, hook)) continue;
    Collision& collision = collision_;
    collision.collider = &other;
    collision.rigidbody = side == 0 ? pair.secondBody : pair.firstBody;
    collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other.gameObject();
    collision.contacts.clear();
    collision.impulse = Vector3::zero();
    collision.relativeVelocity = Vector3::zero();
    if (phase != kExit) {
      for (size_t i = pair.firstTouch; i != kNoTouch; i = touches_[i].next) {
        const Touch& t = touches_[i];
        Vector3 normal = side == 0 ? t.normalTowardsFirst : -t.normalTowardsFirst;
        Vector3 point = side == 0 ? t.pointOnSecond : t.pointOnFirst;
        collision.contacts.push_back({point, normal, t.separation, &self, &other});
        collision.impulse += normal * t.impulse;
      }
      collision.relativeVelocity =
          side == 0 ? pair.secondVelocity - pair.firstVelocity : pair.firstVelocity - pair.secondVelocity;
    }
    ForEachListeningComponent(self, selfBody, hook, [&](Component& c) {
      if (!live()) return;
      if (phase == kEnter) c.OnCollisionEnter(collision);
      if (phase == kStay) c.OnCollisionStay(collision);
      if (phase == kExit) c.OnCollisionExit(collision);
    });
  }
}

}  // namespace tf
