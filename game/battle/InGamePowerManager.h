#pragma once
// Sends rocket crates into the arena: the first five seconds into the level, then one more some
// seconds after every rocket pickup, by either side, at a random marker (the same marker may come
// up again, even while a crate still stands there).

#include <vector>

#include "platform/engine.h"

namespace tf {

class InGamePowerManager : public Component {
 public:
  static constexpr float kFirstCrateDelay = 5.0f;

  ObjectTemplate rocketPower;
  std::vector<Ref<Object>> rocketPosses;
  float nextRocketPowerTime = 10;
  int rocketRandomPos = 0;

  static InGamePowerManager* instance;

  void Start() override;
  void OnDestroy() override;

  void InstantiateRocket();
  void InstantiateAnotherRocket();
};

}  // namespace tf
