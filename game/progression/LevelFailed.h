#pragma once
// The level-failed page of the battle: shows the place, the coins the result would have been worth
// and the kills, saves the level's kills and coin setting, stops the battle music and tells the
// services layer it is up. It pays nothing, unlocks nothing and leaves the totals alone. Replay
// reloads the battle.

#include <cstdint>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class LevelFailed : public Component {
 public:
  Ref<Text> rankTxt;
  Ref<Text> scoreTxt;
  Ref<Text> killTxt;
  Ref<Text> coinsTxt;  // part of the page's layout; the balance does not change here
  int32_t levelScore = 0;

  void OnEnable() override;
  void ReplayGame();
};

}  // namespace tf
