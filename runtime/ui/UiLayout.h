#pragma once
// The widgets of every active canvas in drawing order (canvases by sorting order, then each tree
// parent first), with their rects and the fade and input settings of their canvas groups. The
// drawing backend paints this list front to back; the pointer walks it back to front.

#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

struct UiItem {
  Object* object = nullptr;
  UiRect rect;  // canvas space: 1280 x 720 reference, origin bottom-left
  float alpha = 1;
  bool groupInteractable = true;
  bool blocksRaycasts = true;
};

class UiLayout {
 public:
  static std::vector<UiItem> Collect(const Engine& engine);

  // Between window pixels (origin bottom-left) and the canvas reference space, which is stretched over
  // the window.
  static Vector2 ScreenToCanvas(Vector2 screen, int screenWidth, int screenHeight);
  static Vector2 CanvasToScreen(Vector2 canvas, int screenWidth, int screenHeight);
};

}  // namespace tf
