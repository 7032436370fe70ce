#pragma once
// The label inside a floating XP text: a plus sign and the amount, kept up to date every frame.

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class mrk_ShowXp : public Component {
 public:
  Ref<Text> xpDisplayScore;
  std::string xpScore;

  void Update() override;
};

}  // namespace tf
