// SDL events as the game sees them: keys, controller buttons, sticks and triggers, touches.
#include "backends/window_sdl/SdlInputMapper.h"

#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/ui.h"
#include "support/EngineFixture.h"

namespace tf::testing {
namespace {

// Hand-made SDL events go into a mapper built around the fixture's engine, and the results are
// read back through the static Input calls. Key presses and releases are checked after an engine
// step, which moves the key state on by a frame. Stick aim is checked after FinishEvents, which
// closes a batch of events. Touches and the button click are checked straight after the event is
// sent.
class SdlInputMapperTest : public EngineFixture {
 protected:
  // The base set-up comes first because the mapper is built around engine().
  void SetUp() override {
    EngineFixture::SetUp();
    mapper_ = std::make_unique<SdlInputMapper>(engine());
  }
  void Send(SDL_Event event) { mapper_->Handle(event); }
  // SDL_Event is a union whose members all begin with type, so filling in key afterwards leaves
  // the type intact.
  static SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
  }
  static SDL_Event ControllerButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
  }
  static SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  }
  std::unique_ptr<SdlInputMapper> mapper_;
};

// Two devices can share a key: Escape and controller B both give Escape, and Space and both
// triggers give Space. All cases run through one mapper, so each must end released or the next
// would not see a fresh press. The left trigger is let go at 100, not 0, because a trigger may not
// come fully to rest.
TEST_F(SdlInputMapperTest, BackAndFireComeFromKeyboardAndController) {
  struct Case {
    const char* what;
    SDL_Event down, up;
    KeyCode key;
  };
  const Case cases[] = {
      {"Escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYUP, SDLK_ESCAPE), KeyCode::Escape},
      {"controller B", ControllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B),
       ControllerButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), KeyCode::Escape},
      {"Space", Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYUP, SDLK_SPACE), KeyCode::Space},
      {"right trigger", Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0),
       KeyCode::Space},
      {"left trigger", Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000), Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 100),
       KeyCode::Space},
      {"W", Key(SDL_KEYDOWN, SDLK_w), Key(SDL_KEYUP, SDLK_w), KeyCode::W},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Send(c.down);
    // A step between the two events puts the press and the release in separate frames, so each
    // edge can be seen on its own.
    engine().Step();
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    Send(c.up);
    engine().Step();
    EXPECT_TRUE(Input::GetKeyUp(c.key));
    EXPECT_FALSE(Input::GetKey(c.key));
  }
}

// SDL's stick Y grows downwards while the Vertical axis grows upwards, so -32767 must read as +1.
// The 3000 on the right stick is about 9% of full travel and must read as exactly 0, not as a
// small drift.
TEST_F(SdlInputMapperTest, SticksDriveAndAimPastTheirDeadZone) {
  Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  Send(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed up
  Send(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 3000));   // inside the dead zone
  mapper_->FinishEvents();
  engine().Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0);
  Send(Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32767));
  mapper_->FinishEvents();
  // Full left deflection gives the whole aim rate, negated, and it can be read without another
  // step.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -SdlInputMapper::kStickAim);
  Send(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
  engine().Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(SdlInputMapperTest, FingerPressesButtonsAndCountsAsATouch) {
  int clicks = 0;
  Object& canvas = CreateCanvas("Canvas");
  Object& object = CreateUiObject("ClaimBtn", &canvas.transform(), {0, -120}, {260, 84});
  object.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  mapper_->SetWindowSize(640, 360, 1280, 720);  // a HiDPI window: events count half the pixels
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // The release below reuses this event, so it carries the same finger id and ends the same touch.
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  // SDL gives finger positions as fractions of the window: 480/720 from the top is 240 of 720
  // pixels from the bottom. The button sits 120 below the centre at 360, which is also 240, so the
  // finger lands on its middle.
  finger.tfinger.y = 480.0f / 720.0f;  // top-down: the button's centre is 240 px above the bottom
  Send(finger);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetTouchPosition(0).y, 240);
  finger.type = SDL_FINGERUP;
  Send(finger);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tf::testing
