// Tweens: curves, timing on game and real time, delays, cancelling and the end of the owner.
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// Checks the easing curves as plain functions, then whole tweens on objects in a stepped engine. A
// tween is started for an owner object, its settings are chained onto the call, and it moves on
// only when the test runs frames with Step or Advance. Sixty frames make one second, so a number
// of frames translates directly into a share of the tween's duration.
constexpr float kFrame = 1.0f / 60.0f;

struct CurvePoint {
  Ease ease;
  float t;
  float expected;
};

// Input outside 0 to 1 is held to the ends: -0.5 gives 0 and 1.5 gives 1. EaseOutExpo at 0.5 is 1
// - 2^-5 = 0.96875. At 1 the same formula would give about 0.99902, outside the tolerance of 1e-4,
// so the curve has to land on 1 itself.
TEST(EaseValue, CurvesStartAtZeroEndOnTheTargetAndSpringFollowsItsFormula) {
  // Spring values worked out by hand from the pop-up curve: it is past the target by half time.
  const std::vector<CurvePoint> points = {
      {Ease::Linear, 0.3f, 0.3f},      {Ease::Spring, 0.0f, 0.0f},         {Ease::Spring, 0.25f, 0.663337f},
      {Ease::Spring, 0.5f, 1.051016f}, {Ease::Spring, 0.75f, 0.986345f},   {Ease::Spring, 0.9f, 1.004218f},
      {Ease::Spring, 1.0f, 1.0f},      {Ease::EaseOutExpo, 0.0f, 0.0f},    {Ease::EaseOutExpo, 0.5f, 0.96875f},
      {Ease::EaseOutExpo, 1.0f, 1.0f}, {Ease::EaseOutElastic, 0.0f, 0.0f}, {Ease::EaseOutElastic, 1.0f, 1.0f},
      {Ease::Linear, -0.5f, 0.0f},     {Ease::Spring, 1.5f, 1.0f},
  };
  for (const CurvePoint& p : points) {
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-4f) << "ease " << static_cast<int>(p.ease) << " at " << p.t;
  }
}

// The end points in the table would also fit a curve that never passes its target; this value
// rules that out.
TEST(EaseValue, ElasticOvershootsEarly) { EXPECT_GT(EaseValue(Ease::EaseOutElastic, 0.1f), 1.0f); }

class TweenTest : public testing::EngineFixture {
 protected:
  Object& MakeObject(const std::string& name = "Panel") { return engine().CreateObject(name); }
};

TEST_F(TweenTest, MoveLocalFromStartsAtOnceAndLandsExactlyOnThePlace) {
  Object& panel = MakeObject();
  // The place where the object stands when the tween starts is the destination, so it has to be
  // set before the call.
  panel.transform().SetLocalPosition({5, 0, 2});
  Tween::MoveLocalFrom(panel, {5, 1000, 2}, 0.4f);
  EXPECT_EQ(panel.transform().localPosition(), (Vector3{5, 1000, 2}));  // before any frame
  engine().Step(12);                                                    // 0.2 s, half way, linear
  EXPECT_NEAR(panel.transform().localPosition().y, 500.0f, 1.0f);
  engine().Step(12);
  // Compared exactly: after 24 frames, the full 0.4 s, the object must be on the target itself,
  // without rounding left over from the steps.
  EXPECT_EQ(panel.transform().localPosition(), (Vector3{5, 0, 2}));
  EXPECT_FALSE(Tween::IsTweening(panel));
}

TEST_F(TweenTest, SpringSlideOvershootsItsPlaceOnTheWay) {
  Object& panel = MakeObject();
  Tween::MoveLocalFrom(panel, {0, 1000, 0}, 0.4f).SetEase(Ease::Spring);
  float lowest = 1000;
  for (int i = 0; i < 24; ++i) {
    engine().Step();
    lowest = std::min(lowest, panel.transform().localPosition().y);
  }
  // Half way, at frame 12, the spring is at 1.051016, so y is 1000 * (1 - 1.051016), about -51.
  EXPECT_LT(lowest, -50.0f);  // springs below the origin
  EXPECT_FLOAT_EQ(panel.transform().localPosition().y, 0.0f);
}

TEST_F(TweenTest, GameTimeTweenHoldsWhilePausedRealTimeGoesOn) {
  Object& game = MakeObject("Game");
  Object& real = MakeObject("Real");
  Tween::ScaleFrom(game, Vector3::zero(), 0.5f);
  Tween::ScaleFrom(real, Vector3::zero(), 0.5f).SetUseRealTime();
  Time::SetTimeScale(0);
  // One second of real time, twice the tweens' duration, so the real-time one is finished while
  // the other has not begun to grow.
  engine().Step(60);
  EXPECT_EQ(game.transform().localScale(), Vector3::zero());
  EXPECT_EQ(real.transform().localScale(), Vector3::one());
  Time::SetTimeScale(1);
  // The paused tween still needs its full 0.5 s, which is 30 frames: the pause used up none of it.
  engine().Step(30);
  EXPECT_EQ(game.transform().localScale(), Vector3::one());
}

TEST_F(TweenTest, DelayedScaleShowsItsStartScaleUntilTheDelayEnds) {
  Object& button = MakeObject("CloseBtn");
  bool completed = false;
  Tween::ScaleFrom(button, Vector3::zero(), 0.5f).SetDelay(2.5f).SetEase(Ease::Spring).SetOnComplete([&] {
    completed = true;
  });
  // The delay ends at 2.5 s and the tween at 3.0 s. The checks fall at 2.45 s, still waiting, at
  // 2.75 s, half way through the scaling, and at 3.05 s, just after the end.
  Advance(2.45f);
  EXPECT_EQ(button.transform().localScale(), Vector3::zero());
  Advance(0.3f);
  EXPECT_GT(button.transform().localScale().x, 0.0f);
  EXPECT_FALSE(completed);
  Advance(0.3f);
  EXPECT_TRUE(completed);
  EXPECT_EQ(button.transform().localScale(), Vector3::one());
}

TEST_F(TweenTest, ValueTweenReportsEveryStepUpToTheEndValueAndCompletesOnce) {
  Object& owner = MakeObject();
  std::vector<float> seen;
  int completions = 0;
  Tween::Value(owner, 0, 0.5f, 2.0f, [&](float v) { seen.push_back(v); }).SetOnComplete([&] { completions++; });
  Advance(2.5f);
  // Two seconds are about 120 frames with one report each. The first is near 0.5 / 120, or 0.004,
  // which is why it must be below 0.01.
  ASSERT_GE(seen.size(), 100u);
  EXPECT_LT(seen.front(), 0.01f);
  EXPECT_FLOAT_EQ(seen.back(), 0.5f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // Advance ran half a second past the end, so a completion that repeated would show up here.
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FadeCarriesCanvasGroupOpacityFromWhereItIs) {
  Object& image = MakeObject("MenuAdImg");
  image.AddComponent<CanvasGroup>().alpha = 0.2f;
  Tween::Fade(image, 1.0f, 1.0f).SetUseRealTime();
  Time::SetTimeScale(0);
  engine().Step(30);
  // Half of the one-second fade from 0.2 to 1.0 gives 0.2 + 0.8 * 0.5 = 0.6.
  EXPECT_NEAR(image.GetComponent<CanvasGroup>()->alpha, 0.6f, 0.02f);
  // One frame more than the remaining half second, so rounding in the summed frame times cannot
  // leave the fade just short of its end.
  engine().Step(31);
  EXPECT_FLOAT_EQ(image.GetComponent<CanvasGroup>()->alpha, 1.0f);
}

TEST_F(TweenTest, CancelStopsWhereItStandsWithoutCompletion) {
  Object& panel = MakeObject();
  bool completed = false;
  Tween::MoveLocal(panel, {0, 100, 0}, 1.0f).SetOnComplete([&] { completed = true; });
  Advance(0.5f);
  Tween::Cancel(panel);
  // Read after the cancel, so the test asks only that the panel stays put, not that it stopped at
  // an exact height.
  float stoppedAt = panel.transform().localPosition().y;
  Advance(1.0f);
  EXPECT_FLOAT_EQ(panel.transform().localPosition().y, stoppedAt);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TweensEndWithTheirObject) {
  Object& panel = MakeObject();
  int updates = 0;
  Tween::Value(panel, 0, 1, 1.0f, [&](float) { updates++; });
  engine().Step(3);
  Destroy(panel);
  engine().Step();
  // Counted after the frame that follows Destroy, so an update still made during the removal does
  // not matter.
  int before = updates;
  engine().Step(60);  // no use of the removed object (the sanitizer build checks)
  EXPECT_EQ(updates, before);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  Object& panel = MakeObject();
  TweenHandle second;
  // The callback starts a tween on the same owner while the ending one is being completed, so
  // tweens must be able to be added at that point.
  Tween::DelayedCall(panel, 0.2f, [&] { second = Tween::MoveLocal(panel, {0, 10, 0}, 0.2f); });
  // The call comes at 0.2 s, so the second tween is only about 0.05 s into its 0.2 s here; the
  // next 0.25 s carries it past its end.
  Advance(0.25f);
  ASSERT_TRUE(second.isRunning());
  Advance(0.25f);
  EXPECT_EQ(panel.transform().localPosition(), (Vector3{0, 10, 0}));
  EXPECT_FALSE(second.isRunning());
  second.SetDelay(5);  // an ended tween ignores settings
}

}  // namespace
}  // namespace tf
