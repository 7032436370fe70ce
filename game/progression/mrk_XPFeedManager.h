#pragma once
// The floating XP texts of the battle: each gun hit on an enemy shows a plus sign and the award at
// the hit tank's screen position on the battle canvas ("MeritBoard_Canvas") for a couple of seconds.
// Class-wide; the battle's XP session sets it up when the scene starts.

#include <string>

#include "platform/engine.h"

namespace tf {

class mrk_XPFeedManager {
 public:
  static constexpr const char* kCanvasName = "MeritBoard_Canvas";

  mrk_XPFeedManager() = delete;

  static ObjectTemplate popupText;  // the floating-text template
  static Ref<Object> canvas;        // the battle canvas

  // Finds the canvas in the engine's scene.
  static void Initialize(Engine& engine);
  static void CreateXPText(const std::string& text, Transform& location);

  // The latest text shown and how many were shown since the last reset.
  static const std::string& lastText() { return lastText_; }
  static int textCount() { return textCount_; }

 private:
  static Vector3 ScreenPointOf(const Transform& location);

  static std::string lastText_;
  static int textCount_;
};

}  // namespace tf
