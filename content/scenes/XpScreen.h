#pragma once
// The XP screen as both scenes show it: rank badge and number, rank title, XP bar with current and
// required XP, the next rank's title and badge, and (where the scene offers it) the prestige button
// with its confirmation pop-up. The reward announcements pop up over `overlay`.

#include "platform/engine.h"

namespace tf {

class mrk_XPDisplayManager;

struct XpScreenPlacement {
  Transform* parent = nullptr;
  Vector2 position;
  Transform* overlay = nullptr;  // full-screen parent of the pop-ups
  bool offersPrestige = false;
};

mrk_XPDisplayManager& BuildXpScreen(const XpScreenPlacement& placement);

}  // namespace tf
