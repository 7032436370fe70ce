#pragma once
// Opens the maker's Facebook page for its follow bonus when the button on this object is clicked.

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class FBLikeHandler : public Component {
 public:
  int32_t RewardCoins = 0;  // paid on every click: only the social panel offers a network once

  void Awake() override;
  void BuyClicked();
};

}  // namespace tf
