#pragma once
// Turns Bullet's contact manifolds into enter/stay/exit notifications per pair of colliders.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "backends/physics_bullet/BulletEntries.h"

namespace tf {

class BulletContactTracker {
 public:
  using Resolver = std::function<BulletColliderEntry*(const btCollisionObject*, int childIndex)>;
  using LiveTest = std::function<bool(const Collider*, uint64_t serial)>;

  // Reads the pairs that touch after a step and sends enter, stay and exit to both sides.
  void Update(btDispatcher& dispatcher, const Resolver& resolve, const LiveTest& isLive);
  // A collider left the world: its pairs end without notifications.
  void Forget(uint64_t serial);

 private:
  struct Touch {
    Vector3 pointOnFirst, pointOnSecond;
    Vector3 normalTowardsFirst;
    float separation = 0;
    float impulse = 0;
  };
  struct Pair {
    Collider* first = nullptr;  // lower serial
    Collider* second = nullptr;
    uint64_t firstSerial = 0, secondSerial = 0;
    bool trigger = false;
    Vector3 firstVelocity, secondVelocity;  // of their bodies as the step began
    std::vector<Touch> touches;
  };
  using Key = std::pair<uint64_t, uint64_t>;

  std::map<Key, Pair> Collect(btDispatcher& dispatcher, const Resolver& resolve) const;
  static void Deliver(const Pair& pair, int phase, const LiveTest& isLive);

  std::map<Key, Pair> touching_;
};

}  // namespace tf
