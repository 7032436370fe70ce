#pragma once
// The user-interface widget model: canvases, rect layout, text, images, buttons, sliders, text input
// and animator parameters. Widgets are components on scene objects; the window backend draws them
// and feeds them clicks, the scenario runner drives the same entry points.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

namespace tf {

struct Picture;

// A list of handlers, called in the order they were added.
template <class... Args>
class UiEvent {
 public:
  void AddListener(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners() { handlers_.clear(); }
  void Invoke(Args... args) const {
    auto copy = handlers_;  // a handler may add or remove handlers
    for (auto& h : copy) h(args...);
  }
  size_t listenerCount() const { return handlers_.size(); }

 private:
  std::vector<std::function<void(Args...)>> handlers_;
};

// Pixel rectangle in canvas space: origin bottom-left, reference resolution 1280x720.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
};

// Layout of a widget inside its parent's rect: anchors (0..1 of the parent), the pivot (0..1 of the
// widget), the anchored position of the pivot from the anchor point, and the size beyond the anchors.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  // Fills the parent entirely.
  void Stretch();
  // The rect in canvas space, composed through the parent rects up to the canvas.
  UiRect CanvasRect() const;

 private:
  Vector2 ParentScale() const;
};

// The root of a widget tree; canvases draw in sortingOrder, higher on top.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;
  int sortingOrder = 0;
};

// Fades a widget subtree and can take it out of input.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Component {
 public:
  std::string text;
  int fontSize = 24;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
};

class Image : public Component {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::shared_ptr<Picture> sprite;
  Color color = Color::white();
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;  // 0..1, for filled images
  bool raycastTarget = true;
};

// A picture shown as-is (the downloaded ad and more-games pictures).
class RawImage : public Component {
 public:
  std::shared_ptr<Picture> texture;
  Color color = Color::white();
};

class Button : public Component {
 public:
  bool interactable = true;
  UiEvent<> onClick;
  // What a click does: nothing unless the button is interactable and its object is active.
  // Returns whether the click was taken.
  bool Click();
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool interactable = true;
  UiEvent<float> onValueChanged;
  float value() const { return value_; }
  // Clamps to the range and notifies when the value changes.
  void SetValue(float value);
  // Sets the value without notifying (initial set-up).
  void SetValueWithoutNotify(float value);

 private:
  float value_ = 0;
};

class InputField : public Component {
 public:
  bool interactable = true;
  int characterLimit = 0;  // 0: no limit
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  // The player finished editing (Return, focus lost, scenario `type`).
  void EndEdit();

 private:
  std::string text_;
};

// Animator parameters: bools and triggers that the game sets; the drawing side reads them to pick
// the visual state. Triggers stay set until consumed by the state machine or reset.
class Animator : public Component {
 public:
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name) { triggers_[name] = false; }
  bool IsTriggerSet(const std::string& name) const;
  // Consumes a trigger; returns whether it was set.
  bool ConsumeTrigger(const std::string& name);
  int triggerCount(const std::string& name) const;  // times set since creation
  void Play(const std::string& state) { currentState_ = state; }
  const std::string& currentState() const { return currentState_; }

 private:
  std::map<std::string, bool> bools_;
  std::map<std::string, bool> triggers_;
  std::map<std::string, int> triggerCounts_;
  std::string currentState_;
};

// Building blocks for scene builders: an object with a RectTransform (and the widget) under a parent.
Object& CreateUiObject(const std::string& name, Transform* parent, Vector2 anchoredPosition = {0, 0},
                       Vector2 size = {100, 100});
// A canvas filling the screen.
Object& CreateCanvas(const std::string& name, int sortingOrder = 0);

}  // namespace tf
