#pragma once
// The draining bar of the continue offer: it empties on the 334th frame after it is first shown,
// and then the level fails with the worst rank.

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class SavePointPanel : public Component {
 public:
  static constexpr float kDrainPerFrame = 0.003f;

  float countTimer = 1;
  Ref<Image> fillBar;
  bool isShowing = false;

  void Start() override;
  void Update() override;
  void ExitGame();
  void TestContinueGame();
};

}  // namespace tf
