// The developer's corner notice: what the stand-ins did shows in the bottom-right corner for a
// few seconds, over the game's widgets, and never without --dev.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "backends/desktop_serviceslog/JsonServicesLog.h"

namespace tf::testing {
namespace {

class DevNoticesTest : public WindowFixture {
 protected:
  // The colours of the corner box where the notice goes.
  size_t CornerColours() {
    auto screen = Screen();
    Picture corner;
    corner.width = 300;
    corner.height = 60;
    for (int y = screen->height - 70; y < screen->height - 10; y++) {
      for (int x = screen->width - 310; x < screen->width - 10; x++) {
        Pixel p = PixelAt(*screen, x, y);
        corner.rgba.insert(corner.rgba.end(),
                           {static_cast<uint8_t>(p.r), static_cast<uint8_t>(p.g), static_cast<uint8_t>(p.b), 255});
      }
    }
    return DistinctColours(corner);
  }

  JsonServicesLog& Install(bool notices) {
    auto log = std::make_unique<JsonServicesLog>(std::nullopt, notices);
    JsonServicesLog& installed = *log;
    engine().SetService<ServicesLog>(std::move(log));
    return installed;
  }
};

TEST_F(DevNoticesTest, ANoteShowsInTheCornerForAFewSecondsOnlyWithDev) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "--dev" : "a player's run");
    JsonServicesLog& log = Install(dev);
    engine().Step();
    size_t blank = CornerColours();
    log.Record({"interstitial shown", {}, "IronSource interstitial shown (DefaultInterstitial)"});
    engine().Step();
    if (!dev) {
      EXPECT_EQ(CornerColours(), blank);
      continue;
    }
    EXPECT_GT(CornerColours(), blank + 2) << "the notice's box and text";
    engine().Step(static_cast<int>(JsonServicesLog::kNoticeSeconds * 60) + 10);
    EXPECT_EQ(CornerColours(), blank);
  }
}

}  // namespace
}  // namespace tf::testing
