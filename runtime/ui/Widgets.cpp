// Widget behaviour that belongs to the model rather than to drawing.
#include <algorithm>

#include "platform/ui.h"

namespace tf {

// Holds the state rules of the widgets. A RectTransform works out its canvas rect recursively from
// its parent's, caching nothing, so changed anchors or scales show at the next call. Buttons,
// sliders and input fields check or limit a request before they invoke their listeners, and the
// animator keeps named flags and triggers for others to read. The functions at the end build
// objects with their RectTransform already in place.
void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

// The accumulated scale of the rect transforms above this one, up to its canvas.
Vector2 RectTransform::ParentScale() const {
  Transform* parent = transform().parent();
  if (parent == nullptr || GetComponent<Canvas>() != nullptr) return {1, 1};
  auto* parentRectTransform = parent->gameObject().GetComponent<RectTransform>();
  // A parent without a RectTransform ends the chain, so scales further up do not count.
  if (parentRectTransform == nullptr) return {1, 1};
  Vector2 above = parentRectTransform->ParentScale();
  Vector3 own = parent->localScale();
  // A parent scaled 0.5 under one scaled 0.5 gives 0.25.
  return {above.x * own.x, above.y * own.y};
}

// Where the rect sits on its canvas. The transform's local position and scale are applied on top of
// the anchored layout (about the pivot), so that tweens that slide or scale a panel move what is drawn.
UiRect RectTransform::CanvasRect() const {
  // The full reference area stays in use for a canvas, a root object, or a parent without a
  // RectTransform.
  UiRect parentRect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  Transform* parent = transform().parent();
  bool onCanvas = GetComponent<Canvas>() != nullptr;
  if (parent != nullptr && !onCanvas) {
    if (auto* parentRectTransform = parent->gameObject().GetComponent<RectTransform>()) {
      parentRect = parentRectTransform->CanvasRect();
    }
  }
  Vector2 parentScale = ParentScale();
  // A canvas ignores its own local scale and position.
  Vector3 ownScale = onCanvas ? Vector3::one() : transform().localScale();
  Vector3 offset = onCanvas ? Vector3::zero() : transform().localPosition();
  float minX = parentRect.x + parentRect.width * anchorMin.x;
  float minY = parentRect.y + parentRect.height * anchorMin.y;
  float maxX = parentRect.x + parentRect.width * anchorMax.x;
  float maxY = parentRect.y + parentRect.height * anchorMax.y;
  // The anchor span already carries the parents' scale through parentRect, so only sizeDelta is
  // multiplied by it. With a parent 400 wide, anchors 0 and 1, sizeDelta.x -20, parentScale.x 0.5
  // and ownScale.x 2, the width is (400 - 10) * 2 = 780.
  float width = ((maxX - minX) + sizeDelta.x * parentScale.x) * ownScale.x;
  float height = ((maxY - minY) + sizeDelta.y * parentScale.y) * ownScale.y;
  // The anchored position places the pivot relative to the pivot-weighted anchor point.
  float pivotX = minX + (maxX - minX) * pivot.x + (anchoredPosition.x + offset.x) * parentScale.x;
  float pivotY = minY + (maxY - minY) * pivot.y + (anchoredPosition.y + offset.y) * parentScale.y;
  // Stepping back from the pivot by its share of the size keeps the pivot in place while the rect
  // scales.
  return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // The walk starts at the button itself, so a group on the same object can refuse the click too.
  for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
    auto* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group != nullptr && !group->interactable) return false;
  }
  onClick.Invoke();
  return true;
}

void Slider::SetValue(float value) {
  float clamped = std::clamp(value, minValue, maxValue);
  // Compared after clamping, so dragging on past the end of the range raises no further events.
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = std::clamp(value, minValue, maxValue); }

void InputField::SetText(const std::string& text) {
  // A characterLimit of 0 or less means no limit.
  std::string limited = characterLimit > 0 && static_cast<int>(text.size()) > characterLimit
                            ? text.substr(0, static_cast<size_t>(characterLimit))
                            : text;
  // Text typed into a full field is cut back to what was there, and then no change is reported.
  if (limited == text_) return;
  text_ = limited;
  onValueChanged.Invoke(text_);
}

void InputField::EndEdit() { onEndEdit.Invoke(text_); }

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
  triggers_[name] = true;
  // The count goes up with each call and ConsumeTrigger leaves it alone: two calls before one
  // consume leave one set flag but a count of 2.
  triggerCounts_[name]++;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

bool Animator::ConsumeTrigger(const std::string& name) {
  // Read before the reset, so each set trigger is reported to one consumer only.
  bool wasSet = IsTriggerSet(name);
  triggers_[name] = false;
  return wasSet;
}

int Animator::triggerCount(const std::string& name) const {
  auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

Object& CreateUiObject(const std::string& name, Transform* parent, Vector2 anchoredPosition, Vector2 size) {
  Object& object = Object::Create(name, parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchoredPosition = anchoredPosition;
  rect.sizeDelta = size;
  return object;
}

Object& CreateCanvas(const std::string& name, int sortingOrder) {
  Object& object = Object::Create(name);
  object.AddComponent<RectTransform>().Stretch();
  object.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return object;
}

}  // namespace tf
