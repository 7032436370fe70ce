#pragma once
// Stand-in for the enemy spawner until the enemy rules are in: a replacement enemy made from a
// random template of the match controller at a random spawn point.

#include <random>
#include <vector>

#include "platform/engine.h"

namespace tf {

class AiManager : public Component {
 public:
  std::vector<Ref<Object>> aiPosses;
  int totalPositions = 0;
  int currentPos = 0;

  static AiManager* _instance;

  void Start() override;
  void OnDestroy() override;
  void SpawnNewCar();
  void SpawnNewCarAfter(float delay);

 private:
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace tf
