#pragma once
// A level's settings: its targets, coin reward and enemy tanks from the scene, and the time limit
// and the player's starting rockets, set by level number when the battle starts.

#include <cstdint>
#include <vector>

#include "platform/engine.h"

namespace tf {

class LevelManager : public Component {
 public:
  float levelMinutes = 0;
  float levelSeconds = 0;
  int32_t levelScore = 0;
  int32_t captureFlagTargets = 0;
  int32_t enemyBlastTarget = 0;
  std::vector<Ref<Object>> AiCars;

  struct TimeAndRockets {
    float minutes;
    float seconds;
    int32_t rockets;  // < 0: the gun keeps its own stock
  };
  // The time limit and starting rockets of a level number; any number outside 1..20 gets
  // 4 minutes and 30000 seconds and leaves the stock alone.
  static TimeAndRockets ForLevel(int32_t level);

  static LevelManager* instance;

  void Start() override;
  void OnDestroy() override;

  void SwitchTime();
  void StopGamePlay();
  void StartGamePlay();

 private:
  void SetEnginesRunning(bool running);
};

}  // namespace tf
