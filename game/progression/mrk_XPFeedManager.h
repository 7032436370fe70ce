#pragma once
// Stand-in for the floating XP texts of the battle canvas: the player's gun shows the XP of each hit
// at the hit tank. Until the XP display exists, the text is logged and remembered.

#include <string>

#include "platform/engine.h"

namespace tf {

class mrk_XPFeedManager {
 public:
  mrk_XPFeedManager() = delete;

  static void CreateXPText(const std::string& text, Transform& location);
  static const std::string& lastText() { return lastText_; }
  static int textCount() { return textCount_; }
  static void ResetClassState();

 private:
  static inline std::string lastText_;
  static inline int textCount_ = 0;
};

}  // namespace tf
