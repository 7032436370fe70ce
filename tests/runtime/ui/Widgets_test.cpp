// The widget model: rect layout in the reference canvas, and what clicks, slides and edits do.
#include "platform/input.h"
#include "platform/ui.h"
#include "runtime/core/ProcessState.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using WidgetsTest = testing::EngineFixture;

// The expected values put the canvas centre at (640, 360). A rect's x and y name its lower left
// corner, and y grows upwards.
TEST_F(WidgetsTest, RectsComposeThroughParentsFromAnchorsPivotAndSize) {
  Object& canvas = CreateCanvas("Canvas");
  Object& panel = CreateUiObject("Panel", &canvas.transform(), {100, 50}, {400, 200});
  Object& corner = CreateUiObject("Corner", &panel.transform(), {0, 0}, {40, 20});
  auto& rect = *corner.GetComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = {1, 1};  // top-right of the panel
  // With the pivot in the same corner as the anchors and a zero offset, the top right points of
  // the two rects must coincide. That is why the far edges are compared below and not x and y.
  rect.pivot = {1, 1};
  UiRect p = panel.GetComponent<RectTransform>()->CanvasRect();
  // 640 + 100 puts the panel's centre at 740, and taking off half the width of 400 gives a left
  // edge of 540. The same steps give 310 for the bottom edge.
  EXPECT_FLOAT_EQ(p.x, 640 + 100 - 200);
  EXPECT_FLOAT_EQ(p.y, 360 + 50 - 100);
  UiRect c = rect.CanvasRect();
  EXPECT_FLOAT_EQ(c.x + c.width, p.x + p.width);
  EXPECT_FLOAT_EQ(c.y + c.height, p.y + p.height);
  EXPECT_FLOAT_EQ(c.width, 40);
  auto& stretched = CreateUiObject("Fill", &panel.transform()).AddComponent<Image>();
  stretched.GetComponent<RectTransform>()->Stretch();
  UiRect f = stretched.GetComponent<RectTransform>()->CanvasRect();
  EXPECT_FLOAT_EQ(f.width, p.width);
  EXPECT_FLOAT_EQ(f.x, p.x);
}

// Pop-ups slide in by moving their transform and grow by scaling it: what is drawn must follow.
TEST_F(WidgetsTest, TransformOffsetAndScaleMoveTheDrawnRect) {
  Object& canvas = CreateCanvas("Canvas");
  Object& panel = CreateUiObject("Panel", &canvas.transform(), {0, 0}, {400, 200});
  Object& child = CreateUiObject("Child", &panel.transform(), {100, 0}, {40, 20});
  // The transform's offset comes on top of the anchored position: 360 - 300 - 100 leaves the
  // bottom edge at -40, below the canvas, and nothing clamps it.
  panel.transform().SetLocalPosition({0, -300, 0});
  UiRect slid = panel.GetComponent<RectTransform>()->CanvasRect();
  EXPECT_FLOAT_EQ(slid.y, 360 - 300 - 100);
  // The offset goes back to zero first, so that the scale is tested alone.
  panel.transform().SetLocalPosition(Vector3::zero());
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  UiRect half = panel.GetComponent<RectTransform>()->CanvasRect();
  EXPECT_FLOAT_EQ(half.width, 200);
  EXPECT_FLOAT_EQ(half.center().x, 640);  // scaled about its pivot
  UiRect c = child.GetComponent<RectTransform>()->CanvasRect();
  EXPECT_FLOAT_EQ(c.width, 20);
  EXPECT_FLOAT_EQ(c.center().x, 640 + 50);  // the child's offset shrinks with its parent
}

// Click() returns whether the click was taken, while the listener counts separately. One accepted
// and three refused clicks must leave the count at 1.
TEST_F(WidgetsTest, ButtonTakesClicksOnlyWhenInteractableAndActive) {
  Object& canvas = CreateCanvas("Canvas");
  Object& page = CreateUiObject("Page", &canvas.transform());
  auto& button = CreateUiObject("Btn", &page.transform()).AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(button.Click());
  button.interactable = false;
  EXPECT_FALSE(button.Click());
  button.interactable = true;
  // The page is switched off and not the button, so an inactive parent must be enough to refuse a
  // click. It is switched on again before the next check, which leaves the group as the only cause
  // there.
  page.SetActive(false);
  EXPECT_FALSE(button.Click());
  page.SetActive(true);
  page.AddComponent<CanvasGroup>().interactable = false;
  EXPECT_FALSE(button.Click());
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, SliderClampsAndNotifiesOnlyOnChange) {
  auto& slider = CreateUiObject("Volume", nullptr).AddComponent<Slider>();
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // 1.4 is clamped to 1 and reported, 1.0 then equals the stored value and reports nothing, and
  // -0.2 is clamped to 0 and reported. That makes the two entries in seen.
  slider.SetValue(1.4f);
  slider.SetValue(1.0f);
  slider.SetValue(-0.2f);
  // The silent setter still changes the value, so value() ends at 0.5 while the last reported one
  // is 0.
  slider.SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
}

TEST_F(WidgetsTest, InputFieldHonoursItsLimitAndReportsTheEndOfEditing) {
  auto& field = CreateUiObject("Name", nullptr).AddComponent<InputField>();
  field.characterLimit = 5;
  std::string ended;
  field.onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  // Nine letters meet a limit of 5, so the listener gets the first five.
  field.SetText("Commander");
  field.EndEdit();
  EXPECT_EQ(ended, "Comma");
}

TEST_F(WidgetsTest, AnimatorTriggersStaySetUntilConsumed) {
  auto& animator = engine().CreateObject("Banner").AddComponent<Animator>();
  animator.SetTrigger("Show");
  animator.SetBool("Open", true);
  // IsTriggerSet() only looks; the first ConsumeTrigger() clears the trigger and the second finds
  // nothing. Consuming does not lower triggerCount().
  EXPECT_TRUE(animator.IsTriggerSet("Show"));
  EXPECT_TRUE(animator.ConsumeTrigger("Show"));
  EXPECT_FALSE(animator.ConsumeTrigger("Show"));
  EXPECT_EQ(animator.triggerCount("Show"), 1);
  EXPECT_TRUE(animator.GetBool("Open"));
  EXPECT_FALSE(animator.GetBool("Closed"));
}

TEST(InputTest, TappedKeyIsDownForOneFrameThenUp) {
  // This is a plain TEST without the fixture, so the process-wide state is reset by hand before
  // the engine is created.
  ResetProcessState();
  Engine engine;
  InputFeed::Tap(KeyCode::Space);
  engine.Step(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  engine.Step(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  // KeyDown() has no release with it, so W stays held and brings the axis to its full 1 in a
  // single frame.
  InputFeed::KeyDown(KeyCode::W);
  engine.Step(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(KeyFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(KeyFromName("Warp"), std::nullopt);
}

}  // namespace
}  // namespace tf
