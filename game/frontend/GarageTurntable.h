#pragma once
// The garage base's browse animation: each "play" trigger on the base's Animator turns the stand
// with the display tanks once round, so the tank changes while its back is turned.

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class GarageTurntable : public Component {
 public:
  static constexpr const char* kTrigger = "play";
  static constexpr float kTurnSeconds = 2.0f;  // one browse step

  Ref<Animator> animator;  // the garage base's
  Ref<Object> stand;       // what turns: the display tanks' holder
  float restingYaw = 0;    // degrees

  void Start() override;
  void Update() override;
  bool turning() const { return turnLeft_ > 0; }

 private:
  float turnLeft_ = 0;  // seconds
  void SetYaw(float degrees);
};

}  // namespace tf
