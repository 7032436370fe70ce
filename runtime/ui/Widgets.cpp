// Widget behaviour that belongs to the model rather than to drawing.
#include <algorithm>

#include "platform/ui.h"

namespace tf {

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

UiRect RectTransform::CanvasRect() const {
  UiRect parentRect{0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  Transform* parent = transform().parent();
  if (parent != nullptr && GetComponent<Canvas>() == nullptr) {
    if (auto* parentRectTransform = parent->gameObject().GetComponent<RectTransform>()) {
      parentRect = parentRectTransform->CanvasRect();
    }
  }
  float minX = parentRect.x + parentRect.width * anchorMin.x;
  float minY = parentRect.y + parentRect.height * anchorMin.y;
  float maxX = parentRect.x + parentRect.width * anchorMax.x;
  float maxY = parentRect.y + parentRect.height * anchorMax.y;
  float width = (maxX - minX) + sizeDelta.x;
  float height = (maxY - minY) + sizeDelta.y;
  // The anchored position places the pivot relative to the pivot-weighted anchor point.
  float anchorX = minX + (maxX - minX) * pivot.x;
  float anchorY = minY + (maxY - minY) * pivot.y;
  float x = anchorX + anchoredPosition.x - width * pivot.x;
  float y = anchorY + anchoredPosition.y - height * pivot.y;
  return {x, y, width, height};
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (Transform* t = &transform(); t != nullptr; t = t->parent()) {
    auto* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group != nullptr && !group->interactable) return false;
  }
  onClick.Invoke();
  return true;
}

void Slider::SetValue(float value) {
  float clamped = std::clamp(value, minValue, maxValue);
  if (clamped == value_) return;
  value_ = clamped;
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = std::clamp(value, minValue, maxValue); }

void InputField::SetText(const std::string& text) {
  std::string limited = characterLimit > 0 && static_cast<int>(text.size()) > characterLimit
                            ? text.substr(0, static_cast<size_t>(characterLimit))
                            : text;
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
  triggerCounts_[name]++;
}

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

bool Animator::ConsumeTrigger(const std::string& name) {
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
