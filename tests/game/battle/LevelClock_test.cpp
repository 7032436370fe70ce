// The level clock and the level settings: the countdown's labels, red time, the big countdown,
// failing at 0:00 and the starting rockets by level.
#include "game/battle/Timer.h"
#include "tests/game/battle/BattleFixture.h"

namespace tf::testing {
namespace {

// Plays levels in the battle scene and compares the clock's text, colour, large countdown and the
// level's end at chosen moments. The scene tests call StartLevel first, then move time on with
// Advance, whose seconds add up within a level, or let frames pass while the match is paused. The
// label test at the end calls Timer directly and needs no scene.
class LevelClockTest : public BattleFixture {
 protected:
  Text& clock() { return *engine().FindObject("Timer", true)->GetComponent<Text>(); }
  bool red() { return clock().color == Color{1, 0, 0, 1}; }
};

TEST_F(LevelClockTest, LevelOneCountsDownTurnsRedShowsTheLastNineAndFailsAtZero) {
  StartLevel(1);
  // The extra 0.02 s puts this and the later checks just past a whole second: 1:20 has lost one
  // step here, 60 steps at 60.02 s (0:20) and all 80 at 80.02 s.
  Advance(1.02f);
  EXPECT_EQ(clock().text, "1:19");
  EXPECT_FALSE(red());
  Advance(59.0f);
  EXPECT_EQ(clock().text, "0:20");
  Advance(10.0f);
  EXPECT_EQ(clock().text, "0:10");
  EXPECT_TRUE(red());
  EXPECT_FALSE(match().countDownTxt->gameObject().activeSelf());
  Advance(1.0f);
  EXPECT_EQ(clock().text, "0:09");
  EXPECT_TRUE(match().countDownTxt->gameObject().activeSelf());
  EXPECT_EQ(match().countDownTxt->text, "9");
  Advance(8.0f);
  EXPECT_EQ(clock().text, "0:01");
  EXPECT_FALSE(match().isLevelFailed);
  Advance(1.0f);  // the 80th step, 80 s after the clock started
  EXPECT_EQ(clock().text, "0:00");
  EXPECT_TRUE(Log::Contains("Time Up"));
  EXPECT_TRUE(Active("LevelFailedPage"));
  // Emptied so that the check below can catch a second "Time Up"; the clock has to stay at zero
  // and not fail the level again.
  Log::Clear();
  Advance(3.0f);
  EXPECT_EQ(clock().text, "0:00");
  EXPECT_FALSE(Log::Contains("Time Up"));
}

TEST_F(LevelClockTest, TwoMinuteLevelStartsAt159AndEndsOnThe120thStep) {
  StartLevel(4);
  Advance(1.02f);
  EXPECT_EQ(clock().text, "1:59");
  Advance(118.0f);
  EXPECT_EQ(clock().text, "0:01");
  EXPECT_FALSE(match().isLevelFailed);
  Advance(1.0f);
  EXPECT_TRUE(match().isLevelFailed);
}

TEST_F(LevelClockTest, PauseHoldsTheClockAndTheBigCountdown) {
  StartLevel(15);  // one minute
  Advance(53.02f);
  EXPECT_EQ(clock().text, "0:07");
  match().PauseGame();
  Frames(600);
  EXPECT_EQ(clock().text, "0:07");
  EXPECT_EQ(match().countDownTxt->text, "7");
  match().ResumeGame();
  Advance(1.0f);
  EXPECT_EQ(clock().text, "0:06");
}

TEST_F(LevelClockTest, CompletingInTheLastSecondsStopsTheClockUnderTheResultPage) {
  StartLevel(15);
  LevelManager::instance->enemyBlastTarget = 1;
  Advance(55.0f);
  match().AiBlastStats();
  Advance(2.0f);
  ASSERT_TRUE(match().isLevelComplete);
  Text& clock = *engine().FindObject("Timer", true)->GetComponent<Text>();
  std::string stopped = clock.text;
  // By now 55 + 2 + 8 = 65 s have passed in a 60 s level, so a clock still running under the page
  // would have reached zero and failed it.
  Advance(8.0f);
  EXPECT_EQ(clock.text, stopped);
  EXPECT_FALSE(Log::Contains("Time Up"));
  EXPECT_FALSE(match().countDownTxt->gameObject().activeInHierarchy());
  EXPECT_FALSE(match().isLevelFailed);
  EXPECT_FALSE(Active("LevelFailedPage"));
}

TEST_F(LevelClockTest, StartingRocketsAndLimitsComeFromTheLevelNumber) {
  struct Case {
    int level;
    int rockets;
    float minutes, seconds;
  };
  const Case cases[] = {{1, 3, 1, 20}, {4, 5, 2, 0}, {11, 9, 1, 45}, {16, 4, 1, 0}, {20, 8, 1, 45}};
  for (const Case& c : cases) {
    StartLevel(c.level);
    EXPECT_EQ(gun().currentAmmo, c.rockets) << "level " << c.level;
    EXPECT_FLOAT_EQ(LevelManager::instance->levelMinutes, c.minutes) << "level " << c.level;
    EXPECT_FLOAT_EQ(LevelManager::instance->levelSeconds, c.seconds) << "level " << c.level;
  }
  StartLevel(21);
  EXPECT_EQ(gun().currentAmmo, 150);  // the gun keeps its own stock
  // One step takes 30000 seconds to 29999, and the label prints them as they are, without carrying
  // them into minutes.
  Advance(1.02f);
  EXPECT_EQ(clock().text, "4:29999");
}

TEST(ClockLabel, WholeNumbersWithALeadingZeroBelowTen) {
  EXPECT_EQ(Timer::ClockLabel(1, 5), "1:05");
  EXPECT_EQ(Timer::ClockLabel(0, 59), "0:59");
  EXPECT_EQ(Timer::ClockLabel(12, 30), "12:30");
  EXPECT_EQ(Timer::ClockLabel(1, 0), "1:00");
}

}  // namespace
}  // namespace tf::testing
