#pragma once
// Turns SDL events into the game's input: keys, mouse, touch and game controllers go into InputFeed,
// presses and text go to the widgets through UiPointer.
//   Escape and a controller's B are the device Back key (Escape); Space and either trigger fire
//   (Space); WASD, the arrows and the left stick drive; the mouse or the right stick aims.

#include <SDL.h>

#include <map>
#include <optional>

#include "platform/engine.h"
#include "platform/input.h"

namespace tf {

class SdlInputMapper {
 public:
  // Unity-like units: one pixel of mouse motion is 0.1 on "Mouse X"; a stick pushed fully gives
  // the same as 5 pixels a frame.
  static constexpr float kMouseAxisPerPixel = 0.1f;
  static constexpr float kStickAim = 0.5f;
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kTriggerPressed = 0.5f;

  explicit SdlInputMapper(Engine& engine) : engine_(engine) {}
  ~SdlInputMapper();
  SdlInputMapper(const SdlInputMapper&) = delete;
  SdlInputMapper& operator=(const SdlInputMapper&) = delete;

  // The window's size in SDL's event coordinates and in drawable pixels (they differ on HiDPI).
  void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void Handle(const SDL_Event& event);
  // After the events of a frame: the pointer motion and right stick become the aim axes.
  void FinishEvents();

  static std::optional<KeyCode> KeyFor(SDL_Keycode key);
  static std::optional<KeyCode> KeyForControllerButton(int button);
  // A stick's raw value (-32768..32767) as -1..1, zero inside the dead zone.
  static float StickValue(int16_t raw);

 private:
  Vector2 ScreenPoint(float windowX, float windowY) const;
  void HandleKey(const SDL_KeyboardEvent& key, bool down);
  void HandleControllerAxis(const SDL_ControllerAxisEvent& axis);
  void HandleTouch(const SDL_TouchFingerEvent& finger, Uint32 type);

  Engine& engine_;
  int windowWidth_ = 1280, windowHeight_ = 720, drawableWidth_ = 1280, drawableHeight_ = 720;
  Vector2 motion_;
  Vector2 rightStick_;
  float triggers_[2] = {0, 0};
  bool triggerFiring_ = false;
  std::optional<SDL_FingerID> primaryFinger_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace tf
