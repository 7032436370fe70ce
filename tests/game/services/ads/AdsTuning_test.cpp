// The ad tuning file: page delays and network ids as settings, with bad lines kept at their default.
#include "content/tuning/AdsTuning.h"

#include <gtest/gtest.h>

#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using AdsTuningTest = testing::EngineFixture;

TEST_F(AdsTuningTest, TheShippedFileSetsTheDelaysAndIds) {
  AdsTuning tuning = AdsTuning::Load();
  EXPECT_FALSE(Log::Contains("ads tuning"));
  EXPECT_FALSE(Log::Contains("the default is kept"));
  EXPECT_EQ(tuning.IronSourceID.size(), 8u);
  EXPECT_EQ(tuning.VelaPlacementId, "rewardedVideo");
  EXPECT_GT(tuning.LcAdDelay, 0.0f);
  EXPECT_EQ(tuning.ShareUrl.rfind("https://", 0), 0u);
  EXPECT_GT(tuning.RateCoins, 0);
  EXPECT_GT(tuning.ShareCoins, 0);
  EXPECT_FALSE(tuning.RateDesc.empty());
  EXPECT_EQ(tuning.AdDelay, 90);
  EXPECT_EQ(tuning.RotationAdsList, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(tuning.RotationVideoAdsList, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(AdsTuningTest, TheAdDelayAndRotationsReachTheAdManager) {
  struct Case {
    const char* line;
    int32_t delay;
    std::vector<int32_t> interstitials, videos;
    const char* logged;  // null: read without complaint
  };
  const AdsTuning plain;
  const Case cases[] = {
      {"AdDelay = 45", 45, plain.RotationAdsList, plain.RotationVideoAdsList, nullptr},
      {"RotationAdsList = 2, 0, 3", plain.AdDelay, {2, 0, 3}, plain.RotationVideoAdsList, nullptr},
      {"RotationVideoAdsList = 3", plain.AdDelay, plain.RotationAdsList, {3}, nullptr},
      {"AdDelay = -1", plain.AdDelay, plain.RotationAdsList, plain.RotationVideoAdsList, "not a whole number"},
      {"AdDelay = 1.5", plain.AdDelay, plain.RotationAdsList, plain.RotationVideoAdsList, "not a whole number"},
      // a network the game does not know, or no turns at all, keeps the plain rotation
      {"RotationAdsList = 1,4", plain.AdDelay, plain.RotationAdsList, plain.RotationVideoAdsList, "network numbers"},
      {"RotationAdsList = ", plain.AdDelay, plain.RotationAdsList, plain.RotationVideoAdsList, nullptr},
      {"RotationVideoAdsList = 1,,2", plain.AdDelay, plain.RotationAdsList, plain.RotationVideoAdsList,
       "network numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Log::Clear();
    AdsTuning tuning = AdsTuning::Parse(c.line, "t");
    Object& object = engine().CreateObject("services");
    AdManager& ads = object.AddComponent<AdManager>();
    tuning.ApplyTo(ads);
    EXPECT_EQ(ads.AdDelay, c.delay);
    EXPECT_EQ(ads.RotationAdsList, c.interstitials);
    EXPECT_EQ(ads.RotationVideoAdsList, c.videos);
    if (c.logged != nullptr) {
      EXPECT_TRUE(Log::Contains(c.logged));
    }
  }
}

TEST_F(AdsTuningTest, BadLinesKeepTheirDefaultAndNoValueReachesTheLog) {
  AdsTuning tuning = AdsTuning::Parse(
      "LcAdDelay = soon\nLfAdDelay = -2\nLsAdDelay = 0.25\nIronSourceID = 1a2b3c4d\nnonsense\nColour = red\n"
      "RateCoins = -5\nShareCoins = 1e3\n",
      "t");
  EXPECT_FLOAT_EQ(tuning.LcAdDelay, AdsTuning{}.LcAdDelay);
  EXPECT_FLOAT_EQ(tuning.LfAdDelay, AdsTuning{}.LfAdDelay);
  EXPECT_FLOAT_EQ(tuning.LsAdDelay, 0.25f);
  EXPECT_EQ(tuning.IronSourceID, "1a2b3c4d");
  EXPECT_TRUE(Log::Contains("t:1: LcAdDelay is not a number of seconds"));
  EXPECT_TRUE(Log::Contains("t:5: not a \"name = value\" line"));
  EXPECT_TRUE(Log::Contains("t:6: unknown setting \"Colour\""));
  EXPECT_TRUE(Log::Contains("t:7: RateCoins is not a whole number of coins"));
  EXPECT_TRUE(Log::Contains("t:8: ShareCoins is not a whole number of coins"));
  EXPECT_EQ(tuning.RateCoins, 0);
  EXPECT_FALSE(Log::Contains("1a2b3c4d"));

  Object& object = engine().CreateObject("services");
  AdController& adapter = object.AddComponent<AdController>();
  AdManager& ads = object.AddComponent<AdManager>();
  tuning.ApplyTo(adapter);
  tuning.ApplyTo(ads);
  EXPECT_EQ(adapter.IronSourceID, "1a2b3c4d");
  EXPECT_FLOAT_EQ(ads.LsAdDelay, 0.25f);
}

}  // namespace
}  // namespace tf
