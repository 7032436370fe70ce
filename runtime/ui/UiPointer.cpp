// Pointer and keyboard input for widgets, on the same drawing order that the backend paints.
#include "runtime/ui/UiPointer.h"

#include <algorithm>
#include <memory>

#include "platform/camera.h"
#include "runtime/ui/UiLayout.h"

namespace tf {
namespace {

// Turns screen points and typed text into widget actions. A point is converted to canvas space and
// tested against the list from UiLayout, and the hit then climbs to the nearest button, slider or
// input field. Press stores that target or starts a slider drag, Move continues the drag, and
// Release clicks only if the same target is still under the point. Focus outlives the click and
// ends in Unfocus, which calls EndEdit on the field.
bool TakesInput(const Object& object) {
  if (auto* image = object.GetComponent<Image>(); image != nullptr && image->raycastTarget) return true;
  return object.GetComponent<RawImage>() != nullptr || object.GetComponent<Text>() != nullptr ||
         object.GetComponent<Button>() != nullptr || object.GetComponent<Slider>() != nullptr ||
         object.GetComponent<InputField>() != nullptr;
}

bool IsHandler(const Object& object) {
  return object.GetComponent<Button>() != nullptr || object.GetComponent<Slider>() != nullptr ||
         object.GetComponent<InputField>() != nullptr;
}

// Canvas groups above a widget can take its subtree out of input.
bool GroupsAllowInput(const Object& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    auto* group = t->gameObject().GetComponent<CanvasGroup>();
    if (group != nullptr && !group->interactable) return false;
  }
  return true;
}

Vector2 CanvasPoint(Vector2 screenPoint) {
  return UiLayout::ScreenToCanvas(screenPoint, Camera::screenWidth(), Camera::screenHeight());
}

}  // namespace

UiPointer& UiPointer::Of(Engine& engine) {
  if (UiPointer* pointer = engine.Service<UiPointer>()) return *pointer;
  // The engine service takes over the new pointer, so later calls find it in the line above.
  return engine.SetService(std::make_unique<UiPointer>(engine));
}

Object* UiPointer::HitAt(Vector2 screenPoint) const {
  Vector2 p = CanvasPoint(screenPoint);
  std::vector<UiItem> items = UiLayout::Collect(engine_);
  // Items whose groups turned blocksRaycasts off are passed over, so the search goes on to what
  // lies beneath them.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->blocksRaycasts && it->rect.Contains(p) && TakesInput(*it->object)) return it->object;
  }
  return nullptr;
}

Object* UiPointer::TargetAt(Vector2 screenPoint) const {
  for (Object* hit = HitAt(screenPoint); hit != nullptr;) {
    // The climb stops at the nearest handler even if it is not interactable, so a disabled button
    // does not pass the press to a handler further out.
    if (IsHandler(*hit)) return hit;
    Transform* parent = hit->transform().parent();
    hit = parent != nullptr ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

void UiPointer::Press(Vector2 screenPoint) {
  pressed_ = {};
  dragging_ = {};
  Object* target = TargetAt(screenPoint);
  auto* field = target != nullptr ? target->GetComponent<InputField>() : nullptr;
  // Pressing anything but the focused field ends its edit, empty space included, while pressing
  // the same field again keeps it.
  if (field != focused_.get()) Unfocus();
  if (target == nullptr) return;
  if (auto* slider = target->GetComponent<Slider>()) {
    // A slider that refuses input still swallows the press: nothing goes into pressed_, so the
    // release cannot click.
    if (slider->interactable && GroupsAllowInput(*target)) {
      dragging_ = slider;
      // The value jumps to the pressed point at once, without waiting for a Move.
      DragTo(screenPoint);
    }
    return;
  }
  pressed_ = target;
}

void UiPointer::Move(Vector2 screenPoint) {
  hovered_ = TargetAt(screenPoint);
  if (dragging_) DragTo(screenPoint);
}

bool UiPointer::Release(Vector2 screenPoint) {
  dragging_ = {};
  Object* pressed = pressed_.get();
  // Cleared before Click runs any listener, so one press gives at most one click.
  pressed_ = {};
  if (pressed == nullptr || TargetAt(screenPoint) != pressed) return false;
  return Click(*pressed);
}

bool UiPointer::ClickAt(Vector2 screenPoint) {
  Press(screenPoint);
  return Release(screenPoint);
}

bool UiPointer::Click(Object& widget) {
  // Button::Click checks its own state and the groups above it; an input field has no such method,
  // so its checks stand here.
  if (auto* button = widget.GetComponent<Button>()) return button->Click();
  if (auto* field = widget.GetComponent<InputField>()) {
    if (!field->interactable || !field->isActiveAndEnabled() || !GroupsAllowInput(widget)) return false;
    Focus(field);
    return true;
  }
  return false;
}

void UiPointer::Focus(InputField* field) {
  // Without this test, clicking the field already being edited would end its edit.
  if (field == focused_.get()) return;
  Unfocus();
  focused_ = field;
}

void UiPointer::Unfocus() {
  InputField* field = focused_.get();
  // Cleared before EndEdit, so a listener that calls Unfocus again finds no field and does not
  // raise the event twice.
  focused_ = {};
  if (field != nullptr) field->EndEdit();
}

void UiPointer::DragTo(Vector2 screenPoint) {
  Slider* slider = dragging_.get();
  auto* rect = slider != nullptr ? slider->GetComponent<RectTransform>() : nullptr;
  if (rect == nullptr) return;
  UiRect r = rect->CanvasRect();
  // With r.x = 100 and width 200, a point at x = 150 gives t = 0.25, which on a range of 0 to 10
  // sets 2.5. Points past either end stick to that end, and a rect without width gives the
  // minimum.
  float t = r.width > 0 ? std::clamp((CanvasPoint(screenPoint).x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  slider->SetValue(slider->minValue + (slider->maxValue - slider->minValue) * t);
}

void UiPointer::TypeText(const std::string& utf8) {
  InputField* field = focused_.get();
  if (field == nullptr || !field->interactable) return;
  field->SetText(field->text() + utf8);
}

void UiPointer::Backspace() {
  InputField* field = focused_.get();
  if (field == nullptr || !field->interactable || field->text().empty()) return;
  std::string text = field->text();
  // Drop the whole last character, continuation bytes of UTF-8 included.
  size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  field->SetText(text.substr(0, cut));
}

void UiPointer::Submit() { Unfocus(); }

}  // namespace tf
