#pragma once
// Input of the engine: keys, pointer and gamepad, read by the game each frame. The window backend and
// the scenario runner feed events in; the engine applies them at the start of the frame.

#include <optional>
#include <string>

#include "platform/math.h"

namespace tf {

enum class KeyCode {
  None,
  Space,
  Escape,  // the device's Back key
  Return,
  Tab,
  Backspace,
  W,
  A,
  S,
  D,
  Q,
  E,
  R,
  F,
  LeftShift,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Mouse0,
  Mouse1,
  Count
};

// "Space", "Escape", "W", "UpArrow", ... as the scenario language names them.
std::optional<KeyCode> KeyFromName(const std::string& name);
const char* KeyName(KeyCode key);

class Input {
 public:
  static bool GetKey(KeyCode key);      // held this frame
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  // "Horizontal" and "Vertical": -1..1 from WASD/arrows and the left stick; "Mouse X"/"Mouse Y": pointer motion.
  static float GetAxis(const std::string& axis);
  static Vector2 mousePosition();  // window pixels, origin bottom-left
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  // Fingers on a touch screen, in the order they went down; positions as for the mouse.
  static int touchCount();
  static Vector2 GetTouchPosition(int index);
};

// Axis names fed by the window backend, besides "Horizontal" and "Vertical".
namespace InputAxes {
inline constexpr const char* kHorizontal = "Horizontal";  // A/D, left/right arrows, left stick
inline constexpr const char* kVertical = "Vertical";      // S/W, down/up arrows, left stick
inline constexpr const char* kMouseX = "Mouse X";         // pointer motion of the frame, or the right stick
inline constexpr const char* kMouseY = "Mouse Y";
}  // namespace InputAxes

// What the window backend and the scenario runner write. Events queue up and take effect when the
// engine begins the next frame, so a key pressed between frames is "down" for exactly one frame.
class InputFeed {
 public:
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  // A press and release that spans one frame (scenario `key`).
  static void Tap(KeyCode key);
  static void SetAxis(const std::string& axis, float value);
  static void SetMousePosition(Vector2 position);
  // A finger touching (or moving) at a position, and lifting.
  static void TouchDown(int fingerId, Vector2 position);
  static void TouchUp(int fingerId);
  // Applies queued events; called by the engine once at the start of each frame.
  static void BeginFrame();
  static void Reset();
};

}  // namespace tf
