#pragma once
// The pointer side of the widgets: what lies under a screen point, presses, releases and drags, and
// the text input being edited. Mouse clicks, touches and the scenario runner all come through here,
// and every click ends in Click(), so a scripted click and a player's click do the same thing.

#include <string>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace tf {

class UiPointer {
 public:
  explicit UiPointer(Engine& engine) : engine_(engine) {}
  // The engine's pointer, made on first use.
  static UiPointer& Of(Engine& engine);

  // The topmost widget under a screen point (window pixels, origin bottom-left) that takes pointer
  // input: an image or picture that is a raycast target, a text, or a button, slider or text input.
  Object* HitAt(Vector2 screenPoint) const;
  // What a press at that point works on: the hit widget's nearest button, slider or text input, found
  // on it or its parents; null when the point hits nothing or a widget that only blocks.
  Object* TargetAt(Vector2 screenPoint) const;

  void Press(Vector2 screenPoint);
  void Move(Vector2 screenPoint);
  // A release over the widget that was pressed clicks it; returns whether a click was taken.
  bool Release(Vector2 screenPoint);
  // Press and release at one point (scenario `click-at`).
  bool ClickAt(Vector2 screenPoint);
  // The widget's reaction to a click: a button fires (when interactable and active), a text input
  // takes the keyboard. Returns whether the click was taken.
  bool Click(Object& widget);

  // Keyboard text for the text input that has the focus.
  void TypeText(const std::string& utf8);
  void Backspace();
  void Submit();
  void Unfocus();

  InputField* focusedField() const { return focused_.get(); }
  Object* pressedObject() const { return pressed_.get(); }
  // The widget a press would work on where the pointer last moved to (a mouse hovering over it).
  Object* hoveredObject() const { return hovered_.get(); }
  Slider* draggedSlider() const { return dragging_.get(); }

 private:
  void Focus(InputField* field);
  void DragTo(Vector2 screenPoint);

  Engine& engine_;
  Ref<Object> pressed_;
  Ref<Object> hovered_;
  Ref<Slider> dragging_;
  Ref<InputField> focused_;
};

}  // namespace tf
