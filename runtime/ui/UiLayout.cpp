// Drawing order and rects of the widgets, shared by drawing and pointer input.
#include "runtime/ui/UiLayout.h"

#include <algorithm>

namespace tf {
namespace {

// Flattens the canvas trees into one list of widgets. Enabled canvases with no canvas above them
// are picked and sorted, then each tree is walked depth first, handing every child a copy of the
// alpha and input flags gathered so far. A nested canvas is reached through the tree above it
// instead of starting its own.
bool HasCanvasAbove(const Object& object) {
  for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>() != nullptr) return true;
  }
  return false;
}

void CollectTree(Object& object, UiItem inherited, std::vector<UiItem>& out) {
  if (!object.activeInHierarchy()) return;
  UiItem item = inherited;
  item.object = &object;
  if (auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
    // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25.
    item.alpha *= group->alpha;
    item.groupInteractable = item.groupInteractable && group->interactable;
    item.blocksRaycasts = item.blocksRaycasts && group->blocksRaycasts;
  }
  // An object without a rect adds no item, yet its children still inherit its group settings.
  if (auto* rect = object.GetComponent<RectTransform>()) {
    item.rect = rect->CanvasRect();
    out.push_back(item);
  }
  for (Transform* child : object.transform().children()) CollectTree(child->gameObject(), item, out);
}

}  // namespace

std::vector<UiItem> UiLayout::Collect(const Engine& engine) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : engine.FindObjectsOfType<Canvas>()) {
    if (canvas->enabled() && !HasCanvasAbove(canvas->gameObject())) canvases.push_back(canvas);
  }
  // Stable, so canvases with equal sortingOrder keep the order the engine returned.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiItem> items;
  for (Canvas* canvas : canvases) CollectTree(canvas->gameObject(), UiItem{}, items);
  return items;
}

Vector2 UiLayout::ScreenToCanvas(Vector2 screen, int screenWidth, int screenHeight) {
  // The max avoids dividing by zero for a window without size.
  return {screen.x * Canvas::kReferenceWidth / static_cast<float>(std::max(screenWidth, 1)),
          screen.y * Canvas::kReferenceHeight / static_cast<float>(std::max(screenHeight, 1))};
}

Vector2 UiLayout::CanvasToScreen(Vector2 canvas, int screenWidth, int screenHeight) {
  return {canvas.x * static_cast<float>(screenWidth) / Canvas::kReferenceWidth,
          canvas.y * static_cast<float>(screenHeight) / Canvas::kReferenceHeight};
}

}  // namespace tf
