// The shot's streak on the game's clock: it ends where the shot ends, whatever the range.
#include <gtest/gtest.h>

#include "platform/render.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

// Fires tracers from a fixed point and follows them frame by frame until they remove themselves.
// Tracer builds the object with its streak and an impact factory that counts its calls, then
// launches it with Fly. The test checks head, tail and stretched box after each step, and finally
// whether the impact was made, and where.
class ShotTracerTest : public testing::EngineFixture {
 protected:
  int impacts = 0;
  ShotTracer& Tracer(Vector3 from, Vector3 to, bool hit) {
    Object& root = engine().CreateObject("Tracer");
    auto& tracer = root.AddComponent<ShotTracer>();
    tracer.speed = 100;
    tracer.length = 5;
    Object& streak = CreatePrimitive(PrimitiveType::Box, "Streak", &root.transform());
    tracer.streak = &streak;
    tracer.impact = {"Impact", [this]() -> Object& {
                       ++impacts;
                       return engine().CreateObject("Impact");
                     }};
    tracer.Fly(from, to, hit);
    return tracer;
  }
};

TEST_F(ShotTracerTest, TheStreakStopsAtTheEndPointAndTheImpactPlaysThereOnceOnAHit) {
  struct Case {
    const char* what;
    Vector3 to;
    bool hit;
  };
  // These are offsets from the start, not end points. With a streak length of 5, the first shot
  // travels 40 units and the second only 2, so its streak can never reach full length.
  const Case cases[] = {
      {"a wall well beyond the streak's length", {0, 0, 40}, true},
      {"a target closer than the streak is long", {2, 0, 0}, true},
      {"a miss out in the open", {-30, 10, 0}, false},
  };
  const Vector3 from{1, 2, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vector3 end = from + c.to;
    impacts = 0;
    Ref<ShotTracer> tracer = &Tracer(from, end, c.hit);
    const float reach = Vector3::Distance(from, end);
    // The frame limit keeps a tracer that never finishes from hanging the test.
    for (int frame = 0; frame < 120 && tracer; ++frame) {
      engine().Step();
      // The step may have destroyed the tracer, so the reference is tested again before it is
      // used.
      if (!tracer) break;
      EXPECT_LE(Vector3::Distance(from, tracer->head()), reach + 1e-3f);
      EXPECT_LE(Vector3::Distance(tracer->tail(), tracer->head()), tracer->length + 1e-3f);
      Object& streak = *tracer->streak;
      if (streak.activeSelf()) {
        // The stretched box spans tail to head.
        EXPECT_LT(Vector3::Distance(streak.transform().position(), (tracer->head() + tracer->tail()) / 2), 1e-2f);
        // The box is one unit long unscaled, so its z scale equals its length: a tail at 0 and a
        // head at 3 give a scale of 3 centred on 1.5.
        EXPECT_NEAR(streak.transform().localScale().z, Vector3::Distance(tracer->head(), tracer->tail()), 1e-2f);
      }
    }
    EXPECT_EQ(engine().FindObject("Tracer"), nullptr) << "the streak outlived its tail's arrival";
    EXPECT_EQ(impacts, c.hit ? 1 : 0);
    if (Object* impact = engine().FindObject("Impact")) {
      EXPECT_LT(Vector3::Distance(impact->transform().position(), end), 1e-3f);
      // The impact is cleared before the next case, or the search by name could find this one
      // again at the wrong end point.
      Destroy(*impact);
      engine().Step();
    }
  }
}

}  // namespace
}  // namespace tf
