// The pointer on the widget model: which widget a press reaches, drags, text input, and the
// scenario's click-at going the same way.
#include "runtime/ui/UiPointer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/prefs.h"
#include "platform/ui.h"
#include "runtime/scenario/ScenarioRunner.h"
#include "support/EngineFixture.h"

namespace tf::testing {
namespace {

// Sends presses, moves, releases and typing to widgets by screen position and checks which widget
// reacts. The fixture places widgets at screen points, and its buttons count clicks in variables
// owned by the test, so a click shows both in the pointer's answer and in a count. The pointer is
// fetched from the engine for each call, and an open press, a drag or the text focus lasts from
// one call to the next. The last test reaches the same pointer through a scenario script.
class UiPointerTest : public EngineFixture {
 protected:
  // Headless the screen is the 1280x720 reference, so canvas and screen points coincide.
  Object& Widget(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
    // Positions are measured from the middle of the parent, so half the screen is taken off: {640,
    // 360} becomes {0, 0} and {200, 200} becomes {-440, -160}. This gives screen points only for a
    // parent centred on the screen, such as a canvas.
    Object& object = CreateUiObject(name, parent, at - Vector2{640, 360}, size);
    return object;
  }
  // The listener keeps a reference to clicks, so the counter has to live for as long as the button
  // can be clicked.
  Button& ButtonAt(const std::string& name, Transform* parent, Vector2 at, Vector2 size, int& clicks) {
    Object& object = Widget(name, parent, at, size);
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    button.onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }
  UiPointer& pointer() { return UiPointer::Of(engine()); }
};

TEST_F(UiPointerTest, PressReachesTheTopmostWidgetInDrawingOrder) {
  int back = 0, front = 0, label = 0;
  Object& low = CreateCanvas("Low", 0);
  Object& high = CreateCanvas("High", 10);
  ButtonAt("Front", &high.transform(), {640, 360}, {100, 100}, front);
  ButtonAt("Back", &low.transform(), {640, 360}, {400, 400}, back);  // created later, but on the lower canvas
  Button& withLabel = ButtonAt("WithLabel", &low.transform(), {200, 200}, {200, 100}, label);
  // The caption covers the whole button, so no point of the button can be clicked without meeting
  // the text first.
  CreateUiObject("Caption", &withLabel.transform(), {0, 0}, {200, 100}).AddComponent<Text>().text = "GO";
  Object& blocker = Widget("Blocker", &high.transform(), {1000, 600}, {200, 200});
  blocker.AddComponent<Image>();
  // Lies wholly under the larger Blocker and shares its counter with Back, so back tells whether a
  // click got through to either.
  ButtonAt("Hidden", &low.transform(), {1000, 600}, {100, 100}, back);

  EXPECT_TRUE(pointer().ClickAt({640, 360}));
  // 150 to the right of the middle is outside Front, which reaches 50, but inside Back, which
  // reaches 200.
  EXPECT_TRUE(pointer().ClickAt({640 + 150, 360}));
  EXPECT_TRUE(pointer().ClickAt({200, 200})) << "a click on a button's text belongs to the button";
  EXPECT_FALSE(pointer().ClickAt({1000, 600})) << "an image on top swallows the click";
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(label, 1);

  // Repeats the click that was just swallowed, with only the group changed; back goes from 1 to 2
  // through Hidden.
  blocker.AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_TRUE(pointer().ClickAt({1000, 600})) << "a group that lets rays through uncovers the button";
  EXPECT_EQ(back, 2);
}

TEST_F(UiPointerTest, ReleaseAwayFromThePressedButtonDoesNotClick) {
  int clicks = 0;
  Object& canvas = CreateCanvas("Canvas");
  ButtonAt("A", &canvas.transform(), {300, 300}, {100, 100}, clicks);
  // A spans 250 to 350 across. The first pair presses on it and releases outside, the second does
  // the reverse, so a click needs both ends on the button.
  pointer().Press({300, 300});
  EXPECT_FALSE(pointer().Release({900, 300}));
  pointer().Press({900, 300});
  EXPECT_FALSE(pointer().Release({300, 300}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerTest, InactiveAndGreyedWidgetsTakeNoClick) {
  int clicks = 0;
  Object& canvas = CreateCanvas("Canvas");
  // Three separate ways to refuse a click: the button's own flag, an inactive object, and a group
  // on the object that is not interactable.
  Button& greyed = ButtonAt("Greyed", &canvas.transform(), {300, 300}, {100, 100}, clicks);
  greyed.interactable = false;
  Button& gone = ButtonAt("Gone", &canvas.transform(), {600, 300}, {100, 100}, clicks);
  gone.gameObject().SetActive(false);
  Button& grouped = ButtonAt("Grouped", &canvas.transform(), {900, 300}, {100, 100}, clicks);
  grouped.gameObject().AddComponent<CanvasGroup>().interactable = false;
  for (Vector2 at : {Vector2{300, 300}, Vector2{600, 300}, Vector2{900, 300}}) EXPECT_FALSE(pointer().ClickAt(at));
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerTest, DraggingASliderFollowsThePointerWithinItsRange) {
  Object& canvas = CreateCanvas("Canvas");
  Object& object = Widget("Volume", &canvas.transform(), {640, 360}, {400, 40});
  Slider& slider = object.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The slider is 400 wide around 640, so it runs from 440 to 840 for values 0 to 10. At 540 the
  // value is 100 / 400 * 10 = 2.5, at 740 it is 7.5, and 2000 is held to 10.
  pointer().Press({440 + 100, 360});
  pointer().Move({440 + 300, 370});
  pointer().Move({2000, 360});  // beyond the end
  pointer().Release({2000, 360});
  pointer().Move({440, 360});  // released: no more drag
  // Exactly three values: neither the release at an unchanged place nor the move after it reports
  // anything.
  EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10}));
}

TEST_F(UiPointerTest, TextInputTakesTypingUntilSubmitted) {
  Object& canvas = CreateCanvas("Canvas");
  Object& object = Widget("PlayerName", &canvas.transform(), {640, 360}, {400, 60});
  InputField& field = object.AddComponent<InputField>();
  field.characterLimit = 6;
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

  pointer().TypeText("x");  // nothing has the focus yet
  EXPECT_TRUE(pointer().ClickAt({640, 360}));
  pointer().TypeText("Tank");
  // Tank and these two bytes fill the limit of six exactly. Once the whole character is removed
  // four bytes remain, so only "Bo" of "Bob!" fits.
  pointer().TypeText("\xC3\xA9");  // é, two bytes
  pointer().Backspace();           // removes the whole é
  pointer().TypeText("Bob!");      // cut at six characters' worth of bytes
  EXPECT_EQ(field.text(), "TankBo");
  pointer().Submit();
  // Submitting gave up the focus, so this text goes nowhere and the field keeps its value.
  pointer().TypeText("zz");
  EXPECT_EQ(ended, std::vector<std::string>{"TankBo"});
  EXPECT_EQ(field.text(), "TankBo");

  pointer().ClickAt({640, 360});
  pointer().ClickAt({100, 100});  // a press elsewhere ends the edit too
  // The second edit ends with a notice although nothing was typed in it.
  EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UiPointerTest, ScenarioClickAtGoesThroughThePointer) {
  Object& canvas = CreateCanvas("Canvas");
  int clicks = 0;
  ButtonAt("ClaimBtn", &canvas.transform(), {640, 240}, {260, 84}, clicks);
  Object& cover = Widget("Cover", &canvas.transform(), {100, 100}, {100, 100});
  cover.AddComponent<Image>();
  auto run = [&](const std::string& script, std::string& report) {
    ScenarioParse parse = ScenarioRunner::Parse(script, "t");
    EXPECT_TRUE(parse.ok()) << parse.error;
    std::ostringstream out;
    // A new runner for each script, on the same engine, so clicks add up across runs.
    int status = ScenarioRunner(engine(), out).Run(parse.commands, "t");
    report = out.str();
    return status;
  };
  std::string report;
  EXPECT_EQ(run("click-at 640 240\nclick ClaimBtn\n", report), ScenarioRunner::kPassed) << report;
  // One click came by position and one by name, and both reached the same button.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(run("click-at 100 100\n", report), ScenarioRunner::kFailed);
  // Cover has an image but no button, so the step fails and the message names the widget found at
  // that point.
  EXPECT_NE(report.find("nothing to click at 100 100 (\"Canvas/Cover\" is there)"), std::string::npos) << report;
  // A missing or non-numeric coordinate is refused while parsing, before any step runs.
  EXPECT_FALSE(ScenarioRunner::Parse("click-at 640\n", "t").ok());
  EXPECT_FALSE(ScenarioRunner::Parse("click-at left top\n", "t").ok());
}

}  // namespace
}  // namespace tf::testing
