// The widgets' fonts baked on a thread of their own, as the window bakes them while it makes its
// context, are the same atlas, pixel for pixel, as fonts baked on the drawing thread.
#include "backends/render_gl/UiFonts.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tf::gl {
namespace {

TEST(UiFonts, FontsBakedBesideTheWindowAreTheFontsBakedHere) {
  UiFonts here = UiFonts::Bake();
  UiFonts beside = UiFonts::StartBaking().get();
  ASSERT_GT(here.width(), 0);
  ASSERT_GT(here.height(), 0);
  EXPECT_EQ(beside.width(), here.width());
  EXPECT_EQ(beside.height(), here.height());
  ASSERT_EQ(beside.rgba().size(), here.rgba().size());
  EXPECT_TRUE(std::equal(beside.rgba().begin(), beside.rgba().end(), here.rgba().begin()));
  EXPECT_NE(beside.regular, nullptr);
  EXPECT_NE(beside.bold, nullptr);
  EXPECT_EQ(beside.warning, here.warning);
}

}  // namespace
}  // namespace tf::gl
