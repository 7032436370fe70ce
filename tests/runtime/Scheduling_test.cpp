// Scheduled calls and suspended routines: game time versus real time, cancelling, and ending with
// their component.
#include <vector>

#include "support/EngineFixture.h"

namespace tf {
namespace {

// Schedules calls and coroutines on a probe component, moves time forward, and reads counters to
// see what ran. Time moves in two ways: Advance takes seconds, while Step takes a number of frames
// and so still passes when game time is held. A coroutine runs inside StartCoroutine up to its
// first wait, and later frames resume it.
class Counter : public Component {
 public:
  int ticks = 0;
  int other = 0;
  void Tick() { ++ticks; }
  void Other() { ++other; }
  // Counts before it cancels, so a call that slipped through after the cancel would show as a
  // second tick.
  void CancelSelf() {
    ++ticks;
    CancelInvoke(&Counter::CancelSelf);
  }
};

class SchedulingTest : public testing::EngineFixture {
 protected:
  Counter& MakeCounter() { return engine().CreateObject("counter").AddComponent<Counter>(); }
};

TEST_F(SchedulingTest, InvokeRunsOnceAfterItsDelay) {
  Counter& c = MakeCounter();
  c.Invoke(&Counter::Tick, 2.0f);
  EXPECT_TRUE(c.IsInvoking(&Counter::Tick));
  // Stops just short of the 2 second delay; the next advance takes the total to 2.05, past it.
  Advance(1.95f);
  EXPECT_EQ(c.ticks, 0);
  Advance(0.1f);
  EXPECT_EQ(c.ticks, 1);
  EXPECT_FALSE(c.IsInvoking(&Counter::Tick));
  Advance(5);
  EXPECT_EQ(c.ticks, 1);
}

TEST_F(SchedulingTest, RepeatingCallRunsEveryRate) {
  Counter& c = MakeCounter();
  c.InvokeRepeating(&Counter::Tick, 1.0f, 0.5f);
  Advance(3.01f);  // at 1.0, 1.5, 2.0, 2.5, 3.0
  EXPECT_EQ(c.ticks, 5);
}

TEST_F(SchedulingTest, CancelByMethodLeavesOtherMethodsScheduled) {
  Counter& c = MakeCounter();
  c.Invoke(&Counter::Tick, 1.0f);
  c.Invoke(&Counter::Other, 1.0f);
  c.CancelInvoke(&Counter::Tick);
  EXPECT_FALSE(c.IsInvoking(&Counter::Tick));
  EXPECT_TRUE(c.IsInvoking(&Counter::Other));
  Advance(2);
  EXPECT_EQ(c.ticks, 0);
  EXPECT_EQ(c.other, 1);
}

TEST_F(SchedulingTest, RepeatingCallThatCancelsItselfStops) {
  Counter& c = MakeCounter();
  c.InvokeRepeating(&Counter::CancelSelf, 0.1f, 0.1f);
  Advance(1);
  EXPECT_EQ(c.ticks, 1);
}

TEST_F(SchedulingTest, TimeScaleZeroHoldsGameTimeButNotRealTime) {
  Counter& c = MakeCounter();
  c.Invoke(&Counter::Tick, 0.5f);
  bool gameWaitDone = false;
  bool realWaitDone = false;
  // The flag comes in as a parameter, not a capture: captures live in the lambda object, a
  // temporary gone after this statement, while parameters are kept in the coroutine's own frame.
  // The other routines here follow the same rule.
  c.StartCoroutine([](bool& done) -> Routine {
    co_await WaitForSeconds{0.5f};
    done = true;
  }(gameWaitDone));
  c.StartCoroutine([](bool& done) -> Routine {
    co_await WaitForSecondsRealtime{0.5f};
    done = true;
  }(realWaitDone));
  Time::SetTimeScale(0);
  engine().Step(120);
  EXPECT_EQ(c.ticks, 0);
  EXPECT_FALSE(gameWaitDone);
  EXPECT_TRUE(realWaitDone);
  EXPECT_FLOAT_EQ(Time::time(), 0.0f);
  Time::SetTimeScale(1);
  // None of the held frames counted towards the delays, so both still need their full 0.5 seconds.
  Advance(0.6f);
  EXPECT_EQ(c.ticks, 1);
  EXPECT_TRUE(gameWaitDone);
}

TEST_F(SchedulingTest, RoutineWaitsForFramesConditionsAndChildRoutines) {
  Counter& c = MakeCounter();
  std::vector<int> steps;
  bool gate = false;
  auto child = [](std::vector<int>& s) -> Routine {
    s.push_back(2);
    co_await NextFrame{};
    s.push_back(3);
  };
  c.StartCoroutine([](std::vector<int>& s, bool& g, auto makeChild) -> Routine {
    s.push_back(1);  // runs at once, up to the first wait
    // The child starts within the same call, so 2 is recorded before any frame has passed.
    co_await makeChild(s);
    co_await WaitUntil{[&g] { return g; }};
    s.push_back(4);
  }(steps, gate, child));
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  // Enough frames for the child to finish; the closed gate then holds back the 4.
  engine().Step(3);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
  gate = true;
  engine().Step(1);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SchedulingTest, CallsAndRoutinesEndWithTheirComponent) {
  Counter& c = MakeCounter();
  int resumed = 0;
  c.Invoke(&Counter::Tick, 1.0f);
  c.StartCoroutine([](int& r) -> Routine {
    co_await WaitForSeconds{1.0f};
    ++r;
  }(resumed));
  // The component goes with its object, so the outcome is read from a local and not through c.
  Destroy(c.gameObject());
  Advance(2);  // a dangling resume would show under the address sanitizer
  EXPECT_EQ(resumed, 0);
}

TEST_F(SchedulingTest, RoutinesStopWhenTheirObjectIsSwitchedOff) {
  Counter& c = MakeCounter();
  int resumed = 0;
  c.StartCoroutine([](int& r) -> Routine {
    co_await WaitForSeconds{0.5f};
    ++r;
  }(resumed));
  c.gameObject().SetActive(false);
  // Switching back on before the wait is over shows that the routine was ended, not paused.
  c.gameObject().SetActive(true);
  Advance(1);
  EXPECT_EQ(resumed, 0);
}

TEST_F(SchedulingTest, StopCoroutineStopsOnlyThatRoutine) {
  Counter& c = MakeCounter();
  int a = 0;
  int b = 0;
  auto loop = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  };
  RoutineHandle first = c.StartCoroutine(loop(a));
  c.StartCoroutine(loop(b));
  c.StopCoroutine(first);
  engine().Step(5);
  // The first routine counted once when started and was then stopped; the second counted once at
  // its start and once in each of the 5 frames, making 6.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 6);
}

}  // namespace
}  // namespace tf
