// Keyboard, pointer and axis state, fed by the window backend and the scenario runner.
#include "platform/input.h"

#include <array>
#include <map>
#include <vector>

namespace tf {
namespace {
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

struct KeyEvent {
  KeyCode key;
  bool down;
};

// held is the lasting state of each key, while pressed and released mark a change for one frame
// and are rebuilt by BeginFrame. The axes, mouse and touches change at once when fed.
struct InputState {
  std::array<bool, kKeyCount> held{};
  std::array<bool, kKeyCount> pressed{};
  std::array<bool, kKeyCount> released{};
  // Key changes wait here until BeginFrame, so the key answers stay the same for all readers
  // within a frame.
  std::vector<KeyEvent> queued;
  std::vector<KeyCode> tapReleases;  // taps release at the frame after they went down
  std::map<std::string, float> axes;
  Vector2 mouse;
  std::vector<std::pair<int, Vector2>> touches;  // finger id and position, oldest first
};

InputState& State() {
  static InputState state;
  return state;
}

// Indexed by KeyCode, so the order must follow the enum. A new key needs its name at the same
// place, or its entry is a null pointer.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None", "Space", "Escape", "Return",    "Tab",     "Backspace", "W",         "A",          "S",      "D",     "Q",
    "E",    "R",     "F",      "LeftShift", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Mouse0", "Mouse1"};

size_t Index(KeyCode key) { return static_cast<size_t>(key); }

float KeyAxis(KeyCode negative, KeyCode altNegative, KeyCode positive, KeyCode altPositive) {
  const auto& held = State().held;
  float value = 0;
  // Two keys for the same direction count once, and opposite directions cancel: A with LeftArrow
  // gives -1, A with D gives 0.
  if (held[Index(negative)] || held[Index(altNegative)]) value -= 1;
  if (held[Index(positive)] || held[Index(altPositive)]) value += 1;
  return value;
}
bool IsPointerAxis(const std::string& axis) { return axis == InputAxes::kMouseX || axis == InputAxes::kMouseY; }
}  // namespace

// Matches exactly, including case, first against the key names and then the aliases. The loop
// starts at 1, so "None" is not accepted as a key and yields nullopt.
std::optional<KeyCode> KeyFromName(const std::string& name) {
  for (size_t i = 1; i < kKeyCount; ++i) {
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  }
  // Common aliases people type in scenarios.
  static const std::map<std::string, KeyCode> aliases = {{"Back", KeyCode::Escape},    {"Enter", KeyCode::Return},
                                                         {"Up", KeyCode::UpArrow},     {"Down", KeyCode::DownArrow},
                                                         {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow}};
  auto it = aliases.find(name);
  if (it != aliases.end()) return it->second;
  return std::nullopt;
}

const char* KeyName(KeyCode key) { return kNames[Index(key)]; }

bool Input::GetKey(KeyCode key) { return State().held[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return State().pressed[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return State().released[Index(key)]; }
Vector2 Input::mousePosition() { return State().mouse; }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(button == 0 ? KeyCode::Mouse0 : KeyCode::Mouse1); }
bool Input::GetMouseButton(int button) { return GetKey(button == 0 ? KeyCode::Mouse0 : KeyCode::Mouse1); }

// Held keys win over the fed value, which counts only when the keys give 0. With 0.4 fed to
// Horizontal, holding D returns 1, and holding A and D together returns 0.4. A fed value stays
// until the next SetAxis or Reset, since BeginFrame leaves the axes alone.
float Input::GetAxis(const std::string& axis) {
  float fed = 0;
  auto it = State().axes.find(axis);
  if (it != State().axes.end()) fed = it->second;
  float keys = 0;
  if (axis == "Horizontal") keys = KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  if (axis == "Vertical") keys = KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  float value = keys != 0 ? keys : fed;
  // The pointer axes carry the frame's whole motion, so a quick flick turns as far as the hand
  // moved; only the driving axes are a stick's -1..1.
  if (IsPointerAxis(axis)) return value;
  return value < -1 ? -1 : (value > 1 ? 1 : value);
}

void InputFeed::KeyDown(KeyCode key) { State().queued.push_back({key, true}); }
void InputFeed::KeyUp(KeyCode key) { State().queued.push_back({key, false}); }
// Queues only the down and notes the key for a later release. Tapped before frame 1, the key is
// pressed and held in frame 1 and released in frame 2, so readers get one whole frame of it.
void InputFeed::Tap(KeyCode key) {
  State().queued.push_back({key, true});
  State().tapReleases.push_back(key);
}
void InputFeed::SetAxis(const std::string& axis, float value) { State().axes[axis] = value; }
void InputFeed::SetMousePosition(Vector2 position) { State().mouse = position; }

int Input::touchCount() { return static_cast<int>(State().touches.size()); }
Vector2 Input::GetTouchPosition(int index) {
  const auto& touches = State().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<size_t>(index)].second;
}

// A finger already known keeps its slot and only moves, so this also serves for drags and the
// indices of the other touches stay put. Lifting a finger shifts the later ones down by one.
void InputFeed::TouchDown(int fingerId, Vector2 position) {
  for (auto& [id, at] : State().touches) {
    if (id == fingerId) {
      at = position;
      return;
    }
  }
  State().touches.emplace_back(fingerId, position);
}

void InputFeed::TouchUp(int fingerId) {
  auto& touches = State().touches;
  std::erase_if(touches, [fingerId](const auto& touch) { return touch.first == fingerId; });
}

// Turns the queued events into this frame's key state, so it must run once per frame before
// anything reads the keys. Clearing the edges first is what limits them to one frame.
void InputFeed::BeginFrame() {
  InputState& s = State();
  s.pressed.fill(false);
  s.released.fill(false);
  // Taps that went down last frame come up now.
  std::vector<KeyCode> releases;
  // Swapping empties the member, so the loop below can put a postponed release back for the next
  // frame without touching the list it walks.
  releases.swap(s.tapReleases);
  std::vector<KeyEvent> events;
  events.swap(s.queued);
  for (KeyCode key : releases) {
    bool pressedNow = false;
    for (const KeyEvent& e : events) pressedNow |= (e.key == key && e.down);
    if (pressedNow) {
      s.tapReleases.push_back(key);  // its down is still queued: release after that
    } else {
      events.insert(events.begin(), {key, false});
    }
  }
  for (const KeyEvent& e : events) {
    size_t i = Index(e.key);
    // An edge needs a real change, so a repeated down of a held key sets nothing. A down and an up
    // queued in the same frame set both pressed and released, and leave held false.
    if (e.down && !s.held[i]) s.pressed[i] = true;
    if (!e.down && s.held[i]) s.released[i] = true;
    s.held[i] = e.down;
  }
}

void InputFeed::Reset() { State() = InputState{}; }

}  // namespace tf
