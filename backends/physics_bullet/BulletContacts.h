#pragma once
// Turns Bullet's contact manifolds into enter/stay/exit notifications per pair of colliders.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "backends/physics_bullet/BulletEntries.h"

namespace tf {

class BulletContactTracker {
 public:
  // Reads the pairs that touch after a step and sends enter, stay and exit to both sides.
  void Update(btDispatcher& dispatcher);
  // A collider left the world: its pairs end without notifications. Every collider that leaves is
  // named here, so a pair whose two serials were never forgotten still has both sides.
  void Forget(uint64_t serial);

 private:
  using Key = std::pair<uint64_t, uint64_t>;
  static constexpr size_t kNoTouch = static_cast<size_t>(-1);
  struct Touch {
    size_t next = kNoTouch;  // the pair's next touch, in Bullet's order
    Vector3 pointOnFirst, pointOnSecond;
    Vector3 normalTowardsFirst;
    float separation = 0;
    float impulse = 0;
  };
  struct Pair {
    Key key;
    Collider* first = nullptr;  // lower serial
    Collider* second = nullptr;
    Rigidbody* firstBody = nullptr;  // the colliders' rigid bodies, if any
    Rigidbody* secondBody = nullptr;
    uint64_t firstSerial = 0, secondSerial = 0;
    bool trigger = false;
    bool stays = false;                                  // touched in the step before as well
    Vector3 firstVelocity, secondVelocity;               // of their bodies as the step began
    size_t firstTouch = kNoTouch, lastTouch = kNoTouch;  // in touches_
  };
  enum Phase { kEnter, kStay, kExit };

  // Every buffer below is kept from step to step, so a running battle allocates nothing here.
  void Collect(btDispatcher& dispatcher);
  void Deliver(const Pair& pair, Phase phase);
  bool IsLive(const Pair& pair) const;
  // The objects that hear of a collider's contacts: its own, and its body's when that is another one.
  static void HearingObjects(const Collider& collider, Rigidbody* body, Object* (&objects)[2]);
  static bool AnyoneListens(const Collider& collider, Rigidbody* body, Component::IdleHook hook);
  template <class Call>
  void ForEachListeningComponent(const Collider& collider, Rigidbody* body, Component::IdleHook hook, Call call);
  Pair& PairFor(BulletColliderEntry& a, BulletColliderEntry& b);

  std::vector<Touch> touches_;  // this step's
  std::vector<Pair> now_;       // this step's pairs, sorted by key
  std::vector<Key> nowKeys_;    // their keys, in the order they were found, while collecting
  std::vector<Pair> touching_;  // the pairs of the step before, sorted by key
  std::vector<Pair> exits_;
  Collision collision_;
  std::vector<Component*> listeners_;
  std::vector<uint64_t> forgotten_;  // since this update began; handlers may remove colliders
};

}  // namespace tf
