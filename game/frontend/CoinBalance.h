#pragma once
// Shows the player's coin balance on a text and keeps it current while it is on screen: coins paid
// by a follow or a reward arrive while the page is open.

#include <cstdint>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class CoinBalance : public Component {
 public:
  Ref<Text> label;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh();
  int32_t shown_ = -1;
};

}  // namespace tf
