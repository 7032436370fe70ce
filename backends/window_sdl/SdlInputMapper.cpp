// SDL events into keys, axes, touches and widget presses.
#include "backends/window_sdl/SdlInputMapper.h"

#include <algorithm>
#include <cmath>

#include "platform/device.h"
#include "runtime/ui/UiPointer.h"

namespace tf {

// Translates SDL events into keys, axes and touches in InputFeed and into presses, moves and text
// for UiPointer. Handle takes one event and acts on it at once, except that mouse motion is summed
// and the right stick's position is held until FinishEvents turns them into the aim axes, so that
// call has to follow the frame's events. Pointer positions pass through ScreenPoint, which relies
// on the sizes last given to SetWindowSize. Controllers are opened when they connect and closed on
// removal or, at the latest, here.
SdlInputMapper::~SdlInputMapper() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Several keys may share one KeyCode, as both Enter keys do. An empty result means the game
// ignores the key; F11 has no entry because HandleKey deals with it first.
std::optional<KeyCode> SdlInputMapper::KeyFor(SDL_Keycode key) {
  switch (key) {
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_w:
      return KeyCode::W;
    case SDLK_a:
      return KeyCode::A;
    case SDLK_s:
      return KeyCode::S;
    case SDLK_d:
      return KeyCode::D;
    case SDLK_q:
      return KeyCode::Q;
    case SDLK_e:
      return KeyCode::E;
    case SDLK_r:
      return KeyCode::R;
    case SDLK_f:
      return KeyCode::F;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    default:
      return std::nullopt;
  }
}

// The D-pad acts as arrow keys, while the left stick sets axes. The triggers are absent because
// SDL reports them as axes, handled in HandleControllerAxis.
std::optional<KeyCode> SdlInputMapper::KeyForControllerButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::RightArrow;
    default:
      return std::nullopt;
  }
}

float SdlInputMapper::StickValue(int16_t raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
  float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::fabs(value) < kStickDeadZone) return 0;
  // Rescaled so that the edge of the dead zone is 0 and a full push is 1.
  float sign = value < 0 ? -1.0f : 1.0f;
  // A raw value of 19660 is about 0.6 and gives (0.6 - 0.2) / 0.8 = 0.5. Without the rescaling the
  // output would jump from 0 straight to 0.2 at the edge.
  return sign * (std::fabs(value) - kStickDeadZone) / (1 - kStickDeadZone);
}

void SdlInputMapper::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // ScreenPoint divides by the window size, so a reported 0 is raised to 1.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
}

// Scales window units to drawable pixels and flips y, since SDL counts down from the top and the
// result counts up from the bottom. With a 1280 x 720 window and 2560 x 1440 pixels, (100, 50)
// becomes (200, 1440 - 100) = (200, 1340).
Vector2 SdlInputMapper::ScreenPoint(float windowX, float windowY) const {
  float sx = static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
  float sy = static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
  return {windowX * sx, static_cast<float>(drawableHeight_) - windowY * sy};
}

void SdlInputMapper::Handle(const SDL_Event& event) {
  UiPointer& pointer = UiPointer::Of(engine_);
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event.key, event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      pointer.TypeText(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // touches come as finger events
      InputFeed::SetMousePosition(ScreenPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      // A frame can bring several motion events, so they are added up. The distance stays in
      // window units, and y is negated to make upward motion positive.
      motion_ = motion_ + Vector2{static_cast<float>(event.motion.xrel), -static_cast<float>(event.motion.yrel)};
      pointer.Move(Input::mousePosition());
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also makes mouse events out of touches; without this check one finger would press
      // twice.
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT) break;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      Vector2 at = ScreenPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      InputFeed::SetMousePosition(at);
      KeyCode key = event.button.button == SDL_BUTTON_LEFT ? KeyCode::Mouse0 : KeyCode::Mouse1;
      down ? InputFeed::KeyDown(key) : InputFeed::KeyUp(key);
      // Only the left button works the widgets; the right one reaches the game as Mouse1 alone.
      if (key == KeyCode::Mouse0 && down) pointer.Press(at);
      if (key == KeyCode::Mouse0 && !down) pointer.Release(at);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleTouch(event.tfinger, event.type);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        // `which` is a device index in the added event but an instance id in the removed one, so
        // the map is keyed by instance id for the removal to find its entry.
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        controllers_[id] = controller;
        Log::Info(std::string("game controller connected: ") + SDL_GameControllerName(controller));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(event.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto key = KeyForControllerButton(event.cbutton.button)) {
        event.type == SDL_CONTROLLERBUTTONDOWN ? InputFeed::KeyDown(*key) : InputFeed::KeyUp(*key);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      HandleControllerAxis(event.caxis);
      break;
    default:
      break;
  }
}

void SdlInputMapper::HandleKey(const SDL_KeyboardEvent& key, bool down) {
  if (key.repeat != 0) {
    // Held Backspace keeps deleting in a text input; the game sees one press.
    if (down && key.keysym.sym == SDLK_BACKSPACE) UiPointer::Of(engine_).Backspace();
    return;
  }
  UiPointer& pointer = UiPointer::Of(engine_);
  // Repeats have already returned, so holding F11 flips the screen once. Its release goes on to
  // KeyFor, which has no entry for it.
  if (down && key.keysym.sym == SDLK_F11) {
    Device::SetFullScreen(!Device::fullScreen());
    return;
  }
  // Typed characters reach the field as SDL_TEXTINPUT events, so only the editing keys need
  // passing on here.
  if (down && pointer.focusedField() != nullptr) {
    if (key.keysym.sym == SDLK_BACKSPACE) pointer.Backspace();
    if (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER) pointer.Submit();
  }
  if (auto mapped = KeyFor(key.keysym.sym)) down ? InputFeed::KeyDown(*mapped) : InputFeed::KeyUp(*mapped);
}

// Each event carries a single axis, so the right stick and the triggers are remembered between
// events. The left stick goes to the driving axes at once; the right one waits for FinishEvents.
void SdlInputMapper::HandleControllerAxis(const SDL_ControllerAxisEvent& axis) {
  float value = StickValue(axis.value);
  switch (axis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      InputFeed::SetAxis(InputAxes::kHorizontal, value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      InputFeed::SetAxis(InputAxes::kVertical, -value);  // SDL's sticks are positive downwards
      break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      rightStick_.x = value;
      break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      rightStick_.y = -value;
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
      triggers_[axis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1] = static_cast<float>(axis.value) / 32767.0f;
      bool firing = triggers_[0] > kTriggerPressed || triggers_[1] > kTriggerPressed;
      // Both triggers share Space, so a key event is sent only when their combined state changes.
      // With the left at 0.8 and the right at 0.6, letting go of the left sends nothing; Space is
      // released once the right also falls to 0.5 or below.
      if (firing != triggerFiring_) firing ? InputFeed::KeyDown(KeyCode::Space) : InputFeed::KeyUp(KeyCode::Space);
      triggerFiring_ = firing;
      break;
    }
    default:
      break;
  }
}

void SdlInputMapper::HandleTouch(const SDL_TouchFingerEvent& finger, Uint32 type) {
  // SDL gives finger positions as fractions of the window, so they become window units before
  // ScreenPoint scales and flips them. In a 1280 x 720 window with as many pixels, (0.5, 0.25)
  // becomes (640, 180) and then (640, 540).
  Vector2 at = ScreenPoint(finger.x * static_cast<float>(windowWidth_), finger.y * static_cast<float>(windowHeight_));
  UiPointer& pointer = UiPointer::Of(engine_);
  if (type == SDL_FINGERUP) {
    InputFeed::TouchUp(static_cast<int>(finger.fingerId));
    // Only the finger that pressed may release the pointer. Fingers still down do not take over
    // from it; the next new touch does.
    if (primaryFinger_ == finger.fingerId) {
      pointer.Release(at);
      primaryFinger_.reset();
    }
    return;
  }
  // Reached for motion as well as for a new touch, so TouchDown also carries the later positions
  // of a finger already down.
  InputFeed::TouchDown(static_cast<int>(finger.fingerId), at);
  // The first finger down works the widgets, like the mouse.
  if (type == SDL_FINGERDOWN && !primaryFinger_) {
    primaryFinger_ = finger.fingerId;
    pointer.Press(at);
  } else if (primaryFinger_ == finger.fingerId) {
    pointer.Move(at);
  }
}

void SdlInputMapper::FinishEvents() {
  // Mouse and stick add up: 12 pixels to the right with the stick at 0.5 give 1.2 + 0.25 = 1.45.
  InputFeed::SetAxis(InputAxes::kMouseX, motion_.x * kMouseAxisPerPixel + rightStick_.x * kStickAim);
  InputFeed::SetAxis(InputAxes::kMouseY, motion_.y * kMouseAxisPerPixel + rightStick_.y * kStickAim);
  // Motion is a distance for one frame and starts again from zero. The stick's value is a position
  // and is kept, because a stick held still sends no further events yet must go on aiming.
  motion_ = {};
}

}  // namespace tf
