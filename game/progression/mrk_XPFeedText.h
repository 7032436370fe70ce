#pragma once
// One floating XP text over a hit enemy: it shows its amount and removes itself after `delay`
// seconds.

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class mrk_ShowXp;

class mrk_XPFeedText : public Component {
 public:
  static constexpr const char* kTemplateName = "PopupXPTextParent";

  Ref<mrk_ShowXp> showXP;
  float delay = 2;
  Ref<Text> xpText;

  void SetText(const std::string& text);

  // The game's own floating text: a gold label that the feed puts at the hit's screen point.
  static ObjectTemplate Template();
};

}  // namespace tf
