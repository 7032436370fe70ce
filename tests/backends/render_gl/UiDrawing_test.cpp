// Widgets on screen: fill amounts, and a real mouse click from SDL events reaching the right button.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/ui.h"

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

}  // namespace
}  // namespace tf::testing
