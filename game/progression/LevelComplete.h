#pragma once
// The level-complete page of the battle: shows the place, the coins earned and the kills, pays the
// coins (doubled for first place), unlocks the next level, saves the level's results, adds to the
// running total score and, 1.3 s later, refreshes the XP screen's bar. It tells the services layer
// it is up each time it is switched on. Continue leads to the menu's level selection, replay
// reloads the battle.

#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class LevelComplete : public Component {
 public:
  static constexpr float kXpRefreshDelay = 1.3f;
  // The level-1 gauge fills by this much per kill: twenty kills fill it.
  static constexpr float kCapacityPerKill = 0.05f;

  Ref<Text> rankTxt;
  Ref<Text> scoreTxt;
  Ref<Text> killTxt;
  Ref<Text> coinsTxt;
  Ref<Object> Capacity;
  int32_t levelScore = 0;
  Ref<Text> levelNo;
  std::vector<Ref<Object>> Medals;  // scene dressing

  void OnEnable() override;
  void Start() override;

  void DelayForXp();
  void Capacitycheck();
  void ReplayGame();
  void ContinueGame();
};

}  // namespace tf
