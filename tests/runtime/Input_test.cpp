// The axes a player's hands feed: the driving axes stay a stick's -1..1 whatever is fed, the
// pointer axes carry the whole motion of the frame.
#include "platform/input.h"

#include <gtest/gtest.h>

namespace tf::testing {
namespace {

struct AxisCase {
  const char* axis;
  float fed;
  float read;
};

class AxisTest : public ::testing::TestWithParam<AxisCase> {
 protected:
  void TearDown() override { InputFeed::Reset(); }
};

TEST_P(AxisTest, ReadsWhatWasFedWithinTheAxisRange) {
  const AxisCase& c = GetParam();
  InputFeed::SetAxis(c.axis, c.fed);
  EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.read);
}

INSTANTIATE_TEST_SUITE_P(
    DrivingAndPointer, AxisTest,
    ::testing::Values(AxisCase{InputAxes::kHorizontal, 0.4f, 0.4f}, AxisCase{InputAxes::kHorizontal, 3, 1},
                      AxisCase{InputAxes::kVertical, -2.5f, -1}, AxisCase{InputAxes::kMouseX, 0.4f, 0.4f},
                      AxisCase{InputAxes::kMouseX, 12, 12},  // a 120-pixel flick
                      AxisCase{InputAxes::kMouseX, -7.5f, -7.5f}, AxisCase{InputAxes::kMouseY, 4, 4}));

TEST(AxisKeysTest, HeldKeysDriveAtFullAndOverrideTheFedValue) {
  InputFeed::SetAxis(InputAxes::kHorizontal, -0.3f);
  InputFeed::KeyDown(KeyCode::D);
  InputFeed::BeginFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis(InputAxes::kHorizontal), 1);
  InputFeed::KeyDown(KeyCode::A);  // both ways at once cancel out
  InputFeed::BeginFrame();
  EXPECT_FLOAT_EQ(Input::GetAxis(InputAxes::kHorizontal), -0.3f);
  InputFeed::Reset();
}

}  // namespace
}  // namespace tf::testing
