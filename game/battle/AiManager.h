#pragma once
// The scene's enemy spawner: a replacement enemy made from a random template of the match
// controller at a random spawn point. It outlives every wreck, so it holds the replacement delay.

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
  // Sends a replacement `delay` seconds from now.
  void SpawnNewCarAfter(float delay);
};

}  // namespace tf
