#pragma once
// A fresh engine with a real window and OpenGL context, for tests of what ends up on screen. Needs a
// display: the suite runs under xvfb-run (tests/CMakeLists.txt); without one these tests skip.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "backends/window_sdl/DesktopWindow.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "runtime/core/ProcessState.h"

namespace tf::testing {

inline bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display; the _xvfb test runs these under a virtual X server";
    ResetProcessState();
    engine_ = std::make_unique<Engine>();
    engine_->SetPrefs(MakeMemoryPrefsStore());
    window_ = DesktopWindow::Install(*engine_, WindowOptions{.width = 1280, .height = 720, .vsync = false});
    ASSERT_NE(window_, nullptr) << "the window did not open";
  }
  void TearDown() override { engine_.reset(); }

  Engine& engine() { return *engine_; }
  DesktopWindow& window() { return *window_; }
  std::shared_ptr<Picture> Screen() { return window_->CaptureScreen(); }

 private:
  std::unique_ptr<Engine> engine_;
  DesktopWindow* window_ = nullptr;
};

// RGBA of one pixel, x from the left and y from the top.
struct Pixel {
  int r, g, b, a;
  int Distance(const Pixel& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline Pixel PixelAt(const Picture& picture, int x, int y) {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4;
  return {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2], picture.rgba[i + 3]};
}

// The mean colour of a box of pixels (top-left origin).
inline Pixel MeanColour(const Picture& picture, int x0, int y0, int x1, int y1) {
  long sum[3] = {0, 0, 0};
  long count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      Pixel p = PixelAt(picture, x, y);
      sum[0] += p.r;
      sum[1] += p.g;
      sum[2] += p.b;
      ++count;
    }
  }
  count = count > 0 ? count : 1;
  return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count), 255};
}

// How many distinct colours a picture has (a blank picture has one).
inline size_t DistinctColours(const Picture& picture) {
  std::vector<uint32_t> seen;
  for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4 * 7) {  // every seventh pixel is plenty
    seen.push_back(static_cast<uint32_t>(picture.rgba[i]) << 16 | static_cast<uint32_t>(picture.rgba[i + 1]) << 8 |
                   picture.rgba[i + 2]);
  }
  std::sort(seen.begin(), seen.end());
  return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

}  // namespace tf::testing
