#pragma once
// Opens the achievements when the button on this object is clicked.

#include "platform/engine.h"

namespace tf {

class ShowAchHandler : public Component {
 public:
  void Awake() override;
  void BuyClicked();
};

}  // namespace tf
