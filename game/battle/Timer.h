#pragma once
// The level clock: counts the time limit down once a second on the HUD's clock label, turns red
// for the last ten seconds, shows the big countdown of the last nine and fails the level at 0:00.

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class Timer : public Component {
 public:
  static constexpr float kStartDelay = 1.0f;

  Ref<Text> timerTxt;
  float Minutes = 0;
  float Seconds = 0;

  void Start() override;
  void StartTime();
  void CountDown();
  void MinusSeconds();
  // "1:05", "0:59", "12:30": whole minutes, then seconds with a leading zero below ten.
  static std::string ClockLabel(float minutes, float seconds);
};

}  // namespace tf
