// Widgets on screen: fill amounts, and a real mouse click from SDL events reaching the right button.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "content/scenes/PopUpPages.h"
#include "game/frontend/RatePage.h"
#include "platform/ui.h"
#include "runtime/ui/UiPointer.h"

namespace tf::testing {
namespace {

class UiDrawingTest : public WindowFixture {
 protected:
  // A white full-screen image on the dark backdrop.
  Image& FullScreenImage() {
    Object& canvas = CreateCanvas("Canvas");
    Object& object = CreateUiObject("Bar", &canvas.transform());
    object.GetComponent<RectTransform>()->Stretch();
    return object.AddComponent<Image>();
  }

  bool Painted(const Picture& screen, float u, float vFromTop) {
    Pixel p = PixelAt(screen, static_cast<int>(u * static_cast<float>(screen.width)),
                      static_cast<int>(vFromTop * static_cast<float>(screen.height)));
    return p.r > 200 && p.g > 200 && p.b > 200;
  }

  // SDL's own events, as the window receives them from the mouse (window pixels, origin top-left).
  void MouseClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event{};
      event.type = type;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = x;
      event.button.y = y;
      SDL_PushEvent(&event);
    }
    window().PumpEvents();
  }
  void MouseMove(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
    window().PumpEvents();
  }
  static int Brightness(Pixel p) { return p.r + p.g + p.b; }
};

TEST_F(UiDrawingTest, FillAmountsPaintTheRightPart) {
  struct Case {
    Image::FillMethod method;
    float amount;
    float paintedU, paintedV, emptyU, emptyV;  // sample points, v from the top
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0.25f, 0.1f, 0.5f, 0.5f, 0.5f},
      {Image::FillMethod::Vertical, 0.25f, 0.5f, 0.9f, 0.5f, 0.5f},
      // Radial fills start at the bottom and turn clockwise: half covers the left side.
      {Image::FillMethod::Radial360, 0.5f, 0.2f, 0.5f, 0.8f, 0.5f},
      {Image::FillMethod::Radial360, 0.25f, 0.2f, 0.8f, 0.2f, 0.2f},
  };
  Image& image = FullScreenImage();
  image.type = Image::Type::Filled;
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    engine().Step();
    auto screen = Screen();
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " at " + std::to_string(c.amount));
    EXPECT_TRUE(Painted(*screen, c.paintedU, c.paintedV));
    EXPECT_FALSE(Painted(*screen, c.emptyU, c.emptyV));
  }
}

TEST_F(UiDrawingTest, LayoutStretchesWithTheWindow) {
  Object& canvas = CreateCanvas("Canvas");
  Object& corner = CreateUiObject("Corner", &canvas.transform(), {0, 0}, {128, 72});
  auto* rect = corner.GetComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};  // the top-right corner
  corner.AddComponent<Image>();
  SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 640, 360);
  SDL_Delay(50);  // the X server answers the resize asynchronously; this is not game time
  window().PumpEvents();
  engine().Step();
  ASSERT_EQ(window().width(), 640);
  auto screen = Screen();
  EXPECT_TRUE(Painted(*screen, 0.95f, 0.05f)) << "the corner widget did not follow the smaller window";
  EXPECT_FALSE(Painted(*screen, 0.85f, 0.15f)) << "the corner widget kept its 1280x720 size";
}

TEST_F(UiDrawingTest, MouseClickReachesOnlyTheTopmostButton) {
  Object& canvas = CreateCanvas("Canvas");
  int below = 0, above = 0, greyed = 0;
  Object& under = CreateUiObject("Under", &canvas.transform(), {0, 0}, {300, 300});
  under.AddComponent<Image>();
  under.AddComponent<Button>().onClick.AddListener([&] { ++below; });
  Object& over = CreateUiObject("Over", &canvas.transform(), {0, 0}, {100, 100});
  over.AddComponent<Image>();
  over.AddComponent<Button>().onClick.AddListener([&] { ++above; });
  Object& off = CreateUiObject("Off", &canvas.transform(), {400, 0}, {100, 100});
  off.AddComponent<Image>();
  auto& offButton = off.AddComponent<Button>();
  offButton.onClick.AddListener([&] { ++greyed; });
  offButton.interactable = false;
  engine().Step();

  MouseClick(640, 360);        // the centre: both buttons, the smaller one on top
  MouseClick(640 + 120, 360);  // only the larger one
  MouseClick(640 + 400, 360);  // the greyed-out one
  MouseClick(20, 20);          // nothing
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(greyed, 0);
}

// A button says what it would do: lighter under the mouse, darker while held, greyed when it cannot
// be used; all in the game's one look (rounded corners that leave the backdrop in the corner).
TEST_F(UiDrawingTest, ButtonsShowTheirStateAndTheSharedLook) {
  Object& canvas = CreateCanvas("Canvas");
  Object& object = CreateUiObject("Button", &canvas.transform(), {-400, 0}, {300, 120});
  object.AddComponent<Image>().color = {0.2f, 0.4f, 0.7f, 1};
  Button& button = object.AddComponent<Button>();
  const int cx = 240, cy = 380;  // inside, below the sheen
  MouseMove(1200, 700);
  engine().Step();
  ASSERT_EQ(UiPointer::Of(engine()).hoveredObject(), nullptr);
  auto first = Screen();
  int normal = Brightness(PixelAt(*first, cx, cy));
  Pixel corner = PixelAt(*first, 240 - 149, 360 - 59);
  Pixel backdrop = PixelAt(*first, 20, 20);
  MouseMove(cx, cy);
  ASSERT_EQ(UiPointer::Of(engine()).hoveredObject(), &object);
  engine().Step();
  int hovered = Brightness(PixelAt(*Screen(), cx, cy));
  UiPointer::Of(engine()).Press({static_cast<float>(cx), 720.0f - static_cast<float>(cy)});
  engine().Step();
  int pressed = Brightness(PixelAt(*Screen(), cx, cy));
  UiPointer::Of(engine()).Release({0, 0});
  MouseMove(5, 5);
  button.interactable = false;
  engine().Step();
  Pixel disabled = PixelAt(*Screen(), cx, cy);
  EXPECT_GT(hovered, normal + 20);
  EXPECT_LT(pressed, normal - 20);
  EXPECT_LT(std::abs(disabled.r - disabled.b), std::abs(0.2 - 0.7) * 255) << "a disabled button is greyed";
  EXPECT_LT(corner.Distance(backdrop), 30) << "the corner is rounded off";
}

// The rating page's stars are star pictures: tapping the third lights the first three in gold and
// leaves the last two unlit.
TEST_F(UiDrawingTest, RatingStarsLightUpToTheOneTapped) {
  BuildPopUpServices(engine());
  engine().Step();
  ASSERT_NE(RatePage::instance, nullptr);
  RatePage::instance->Open();
  engine().Advance(1.5f);  // the stars' entrance
  RatePage::instance->StarClick(3);
  engine().Step();
  auto screen = Screen();
  for (int star = 1; star <= 5; ++star) {
    Object* button = engine().FindObject("Star" + std::to_string(star), true);
    ASSERT_NE(button, nullptr);
    Vector2 centre = button->GetComponent<RectTransform>()->CanvasRect().center();
    Pixel p = PixelAt(*screen, static_cast<int>(centre.x), 720 - static_cast<int>(centre.y));
    bool gold = p.r > 200 && p.g > 130 && p.b < 120;
    EXPECT_EQ(gold, star <= 3) << "star " << star << " is " << int(p.r) << "," << int(p.g) << "," << int(p.b);
  }
}

}  // namespace
}  // namespace tf::testing
