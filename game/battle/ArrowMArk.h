#pragma once
// A blinking marker: after a first pause it hides and shows its arrow in equal phases of `Delay`
// seconds of game time, for as long as it lives (a pause freezes the pattern).

#include "platform/engine.h"

namespace tf {

class ArrowMArk : public Component {
 public:
  Ref<Object> go_arrow;
  float Delay = 0.5f;  // seconds per phase

  void Start() override;

 private:
  Routine Blink();
};

}  // namespace tf
