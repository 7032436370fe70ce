#pragma once
// Opens the leaderboard when the button on this object is clicked.

#include "platform/engine.h"

namespace tf {

class ShowLBHandler : public Component {
 public:
  void Awake() override;
  void BuyClicked();
};

}  // namespace tf
