#pragma once
// A rate button that opens the rating pop-up until the game has been rated, and greys itself out
// for good once it has, also when the rating succeeds while the button is on screen.

#include "platform/engine.h"

namespace tf {

class RateBtnHandler : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void RateClicked();

 private:
  void OnRated();
  void StopListening();

  int listenerId_ = 0;  // the rating page's id of this handler's success listener; 0: not listening
};

}  // namespace tf
