#pragma once
// On the first launch only, drops out of full screen and goes back in a second later, so the game
// starts on a freshly set-up full-screen surface; the store remembers that it was done.

#include "platform/engine.h"

namespace tf {

class FullScreenController : public Component {
 public:
  void Awake() override;
  void ShowFullScreen();
};

}  // namespace tf
