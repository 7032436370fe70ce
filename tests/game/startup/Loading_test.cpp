// The loading scene: the bar and label rule, and which scene it loads.
#include <gtest/gtest.h>

#include "game/startup/StartupFixture.h"
#include "platform/ui.h"

namespace tf {
namespace {

struct ProgressCase {
  float progress;
  float fill;
  const char* label;
};

// The rows fit a fill of 1.15 times the progress, capped at 1, and a label of 111.5 times the
// progress without a cap. For 0.3 that is 0.345 and 33.45, shown as 33%; for 1.0 it is 111.5, a
// half that goes to the even 112%.
TEST(LoadingProgress, BarRunsAheadClampedAndLabelRoundsHalvesToEvenUnclamped) {
  const ProgressCase cases[] = {
      {0.0f, 0.0f, "0%"},
      {0.3f, 0.345f, "33%"},
      {0.5f, 0.575f, "56%"},
      {0.9f, 1.0f, "100%"},
      {1.0f, 1.0f, "112%"},
      {0.0224215239f, 0.0257847525f, "2%"},  // exactly 2.5: to the even neighbour
      {0.0403587446f, 0.0464125563f, "4%"},  // exactly 4.5
  };
  for (const ProgressCase& c : cases) {
    EXPECT_NEAR(Loading::BarFill(c.progress), c.fill, 1e-6f) << c.progress;
    EXPECT_EQ(Loading::ProgressLabel(c.progress), c.label) << c.progress;
  }
}

class LoadingSceneTest : public testing::StartupFixture {};

// The test names no next scene, so the loader has to pick the menu itself and write that name back
// into nextlevel.
TEST_F(LoadingSceneTest, EmptyNextLevelLoadsTheMenu) {
  engine().LoadSceneNow(kLoadingSceneName);
  Advance(1);
  EXPECT_EQ(SceneName(), kMenuSceneName);
  EXPECT_EQ(Loading::nextlevel, kMenuSceneName);
}

TEST_F(LoadingSceneTest, LoadsTheNamedSceneAfterATenthAndShowsItsProgress) {
  Loading::nextlevel = kInGameSceneName;
  engine().LoadSceneNow(kLoadingSceneName);
  Image& bar = *Find("fillBar").GetComponent<Image>();
  Text& label = *Find("progressTxt").GetComponent<Text>();
  Advance(0.09f);
  EXPECT_EQ(Loading::instance->async, nullptr);  // the load waits 0.1 s
  while (Loading::instance != nullptr && !Loading::instance->async) engine().Step();
  // The loop above also ends if the loading scene has gone, so this is checked before async is
  // read.
  ASSERT_NE(Loading::instance, nullptr);
  int framesShown = 0;
  while (Loading::instance != nullptr) {
    float progress = Loading::instance->async->progress;  // what the next frame's update shows
    engine().Step();
    // The step may have replaced the scene, and then bar and label must not be read any more.
    if (Loading::instance == nullptr) break;
    EXPECT_FLOAT_EQ(bar.fillAmount, Loading::BarFill(progress));
    EXPECT_EQ(label.text, Loading::ProgressLabel(progress));
    framesShown++;
  }
  // Keeps the loop from passing without having compared anything.
  EXPECT_GE(framesShown, 2);
  Advance(1);
  EXPECT_EQ(SceneName(), kInGameSceneName);
  EXPECT_EQ(Loading::nextlevel, kInGameSceneName);  // kept for the next load
}

}  // namespace
}  // namespace tf
