#pragma once
// A fill image that fills from empty to half over two seconds once, at its start.

#include "platform/engine.h"

namespace tf {

class DummyScript : public Component {
 public:
  static constexpr float kTo = 0.5f;
  static constexpr float kSeconds = 2;

  float xpValue = 0;  // the value the tween last reached

  void Start() override;
  // Each step of the tween.
  void tweenOnUpdateCallBack(float newValue);
};

}  // namespace tf
