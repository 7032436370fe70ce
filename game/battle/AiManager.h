#pragma once
// The scene's enemy spawner: a replacement enemy made from a random template of the match
// controller at a random spawn point. It outlives every wreck, so it holds the replacement delay.
// A replacement never lands inside another tank: the point is drawn among those with no tank (an
// enemy, a wreck or the player) standing on them. When every point is taken the draw is over all
// of them, as before, so the level still gets its enemy rather than waiting for room.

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

  // A tank whose centre is nearer than this (along the ground) takes the point: about a tank's
  // length, so two hulls cannot overlap.
  static constexpr float kSpawnClearance = 6;
  bool IsFree(const Object& point) const;

 private:
  int ChooseSpawnPoint() const;
};

}  // namespace tf
