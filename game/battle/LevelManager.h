#pragma once
// A level's settings from the scene: its targets, coin reward, enemy tanks, time limit and the
// player's starting rockets, put in play when the battle starts.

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
    float minutes = 2;
    float seconds = 0;
    int32_t rockets = 5;  // < 0: the gun keeps its own stock
  };
  // This level's time limit and starting rockets (from the level tuning file).
  TimeAndRockets timeAndRockets;
  // What a saved level number outside 1..20 plays with: 4 minutes and 30000 seconds, and the gun's
  // own stock.
  static constexpr TimeAndRockets kOutsideTheLevels{4, 30000, -1};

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
