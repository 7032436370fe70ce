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

enum Phase { kEnter, kStay, kExit };

// The objects that hear of a collider's contacts: its own, and its body's when that is another one.
std::vector<Object*> Listeners(const Collider& collider) {
  std::vector<Object*> objects{&collider.gameObject()};
  if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject()) {
    objects.push_back(&body->gameObject());
  }
  return objects;
}

template <class Call>
void ForEachListeningComponent(const Collider& collider, Call call) {
  for (Object* object : Listeners(collider)) {
    if (!object->activeInHierarchy()) continue;
    std::vector<Component*> components;
    for (const auto& c : object->components()) components.push_back(c.get());
    for (Component* c : components) {
      if (c->isActiveAndEnabled()) call(*c);
    }
  }
}

Vector3 StepStartVelocity(const BulletColliderEntry& entry) {
  return entry.owner ? entry.owner->stepStartVelocity : Vector3::zero();
}

}  // namespace

std::map<BulletContactTracker::Key, BulletContactTracker::Pair> BulletContactTracker::Collect(
    btDispatcher& dispatcher, const Resolver& resolve) const {
  std::map<Key, Pair> pairs;
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      if (point.getDistance() > kTouchDistance) continue;
      BulletColliderEntry* a = resolve(manifold->getBody0(), point.m_index0);
      BulletColliderEntry* b = resolve(manifold->getBody1(), point.m_index1);
      if (a == nullptr || b == nullptr || a == b) continue;
      // Bullet's normal points from the second body towards the first.
      Touch touch{FromBt(point.getPositionWorldOnA()), FromBt(point.getPositionWorldOnB()),
                  FromBt(point.m_normalWorldOnB), point.getDistance(), point.getAppliedImpulse()};
      if (a->serial > b->serial) {
        std::swap(a, b);
        std::swap(touch.pointOnFirst, touch.pointOnSecond);
        touch.normalTowardsFirst = -touch.normalTowardsFirst;
      }
      Pair& pair = pairs[{a->serial, b->serial}];
      pair.first = a->collider;
      pair.second = b->collider;
      pair.firstSerial = a->serial;
      pair.secondSerial = b->serial;
      pair.trigger = a->collider->isTrigger || b->collider->isTrigger;
      pair.firstVelocity = StepStartVelocity(*a);
      pair.secondVelocity = StepStartVelocity(*b);
      pair.touches.push_back(touch);
    }
  }
  return pairs;
}

void BulletContactTracker::Update(btDispatcher& dispatcher, const Resolver& resolve, const LiveTest& isLive) {
  std::map<Key, Pair> now = Collect(dispatcher, resolve);
  // Handlers may switch colliders off, which edits touching_; work from copies.
  std::vector<Pair> exits;
  for (const auto& [key, pair] : touching_) {
    if (!now.count(key)) exits.push_back(pair);
  }
  for (const Pair& pair : exits) Deliver(pair, kExit, isLive);
  // A pair forgotten meanwhile has a dead side, which Deliver skips.
  for (const auto& [key, pair] : now) Deliver(pair, touching_.count(key) ? kStay : kEnter, isLive);
  touching_.clear();
  for (auto& [key, pair] : now) {
    if (isLive(pair.first, pair.firstSerial) && isLive(pair.second, pair.secondSerial)) touching_.emplace(key, pair);
  }
}

void BulletContactTracker::Forget(uint64_t serial) {
  for (auto it = touching_.begin(); it != touching_.end();) {
    it = (it->first.first == serial || it->first.second == serial) ? touching_.erase(it) : std::next(it);
  }
}

void BulletContactTracker::Deliver(const Pair& pair, int phase, const LiveTest& isLive) {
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
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.gameObject = collision.rigidbody ? &collision.rigidbody->gameObject() : &other.gameObject();
    if (phase != kExit) {
      for (const Touch& t : pair.touches) {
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
