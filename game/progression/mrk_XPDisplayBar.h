#pragma once
// An XP bar on its own, outside the XP screen: scene events and tweens refresh it from the saved XP.

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class mrk_XPDisplayBar : public Component {
 public:
  Ref<Slider> xpProgressBar;
  float xpValue = 0;

  static mrk_XPDisplayBar* Instance;

  void Start() override;
  void OnDestroy() override;
  // Shows the saved XP; the tweened value only paces the calls.
  void tweenOnUpdateCallBack(float newValue);
  void UpdateXpValue();
};

}  // namespace tf
