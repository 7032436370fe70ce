// The ad tuning file: page delays, the menu's waits, the ad switches and network ids as settings,
// with bad lines kept at their default.
#include "content/tuning/AdsTuning.h"

#include <gtest/gtest.h>

#include "backends/xml_pugixml/PugiXmlParser.h"
#include "content/tuning/SettingOverrides.h"
#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "game/services/config/XMLReader.h"
#include "game/startup/StartupFixture.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/xml.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

class AdsTuningTest : public testing::EngineFixture {
 protected:
  // A fresh ad manager with one line of the file applied to it, the log cleared before reading.
  AdManager& ManagerAfter(const char* line) {
    Log::Clear();
    AdsTuning tuning = AdsTuning::Parse(line, "t");
    AdManager& ads = engine().CreateObject("services").AddComponent<AdManager>();
    tuning.ApplyTo(ads);
    return ads;
  }
};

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
  EXPECT_FLOAT_EQ(tuning.menuAdDelay, 1.0f);
  EXPECT_FLOAT_EQ(tuning.menuFallbackDelay, 8.0f);
  EXPECT_EQ(tuning.AdInPages, (std::array<int32_t, 6>{1, 0, 0, 4, 0, 6}));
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
    AdManager& ads = ManagerAfter(c.line);
    EXPECT_EQ(ads.AdDelay, c.delay);
    EXPECT_EQ(ads.RotationAdsList, c.interstitials);
    EXPECT_EQ(ads.RotationVideoAdsList, c.videos);
    if (c.logged != nullptr) {
      EXPECT_TRUE(Log::Contains(c.logged));
    }
  }
}

TEST_F(AdsTuningTest, TheMenuWaitsAndTheAdSwitchesReachTheAdManager) {
  using Switches = std::array<int32_t, 6>;
  struct Case {
    const char* line;
    float menuAdDelay, fallback;
    Switches switches;
    const char* logged;  // null: read without complaint
  };
  const AdsTuning plain;
  const float ad = plain.menuAdDelay, wait = plain.menuFallbackDelay;
  const Switches on = plain.AdInPages;
  const Case cases[] = {
      {"menuAdDelay = 0.5", 0.5f, wait, on, nullptr},
      {"menuFallbackDelay = 3", ad, 3, on, nullptr},
      {"menuFallbackDelay = 0", ad, 0, on, nullptr},  // the menu opens at once without the ad
      {"AdInPages = 0, 2, 3, 0, 5, 0", ad, wait, {0, 2, 3, 0, 5, 0}, nullptr},
      {"menuAdDelay = -1", ad, wait, on, "menuAdDelay is not a number of seconds"},
      // the player would sit on the loading screen for ever
      {"menuFallbackDelay = 3600", ad, wait, on, "t:1: menuFallbackDelay is not a number of seconds from 0 to 60"},
      {"menuFallbackDelay = soon", ad, wait, on, "menuFallbackDelay is not a number of seconds"},
      // 1 in slot 3 would switch the level-complete ad off unannounced
      {"AdInPages = 1,1,1,1,1,1", ad, wait, on, "AdInPages is not six switches"},
      {"AdInPages = 1,0,0,4", ad, wait, on, "AdInPages is not six switches"},
      {"AdInPages = 1,0,0,4,0,6,7", ad, wait, on, "AdInPages is not six switches"},
      {"AdInPages = 1,0,x,4,0,6", ad, wait, on, "AdInPages is not six switches"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    AdManager& ads = ManagerAfter(c.line);
    EXPECT_FLOAT_EQ(ads.menuAdDelay, c.menuAdDelay);
    EXPECT_FLOAT_EQ(ads.menuFallbackDelay, c.fallback);
    EXPECT_EQ(ads.AdInPages, c.switches);
    if (c.logged != nullptr) {
      EXPECT_TRUE(Log::Contains(c.logged));
    } else {
      EXPECT_FALSE(Log::Contains("the default is kept"));
    }
  }
}

// The plain values are the ad manager's own, so a run whose file is lost plays as before.
TEST_F(AdsTuningTest, ThePlainValuesAreTheAdManagersInitialOnes) {
  AdManager& initial = engine().CreateObject("services").AddComponent<AdManager>();
  const AdsTuning plain;
  EXPECT_FLOAT_EQ(plain.menuAdDelay, initial.menuAdDelay);
  EXPECT_FLOAT_EQ(plain.menuFallbackDelay, initial.menuFallbackDelay);
  EXPECT_EQ(plain.AdInPages, initial.AdInPages);
  EXPECT_EQ(plain.AdDelay, initial.AdDelay);
  EXPECT_EQ(plain.RotationAdsList, initial.RotationAdsList);
  EXPECT_EQ(plain.RotationVideoAdsList, initial.RotationVideoAdsList);
}

// The file sets the switches at start-up; the common document, arriving later, writes the slots it
// names over them and leaves the others as the file set them.
TEST_F(AdsTuningTest, TheCommonDocumentStillOverridesTheFilesSwitches) {
  engine().SetService<XmlParser>(MakePugiXmlParser());
  AdManager& ads = engine().CreateObject("AdManager").AddComponent<AdManager>();
  AdsTuning::Parse("AdInPages = 0,2,3,0,5,0\nAdDelay = 30\n", "t").ApplyTo(ads);
  XMLReader& reader = engine().CreateObject("XMLReader").AddComponent<XMLReader>();
  XmlParseResult parsed = engine().Service<XmlParser>()->Parse(
      "<GameData><PopUpLvls RateInLvls=\"3\" ShareInLvls=\"5\"/><Coins RateCoins=\"1\" ShareCoins=\"1\"/>"
      "<AdType RotationType=\"1\" RotationRewardType=\"1\"/><Desc RateDesc=\"r\" ShareDesc=\"s\"/>"
      "<Addelay lcaddelay=\"1\" lfaddelay=\"1\" prelfdelay=\"1\" upldelay=\"1\" Addelay=\"45\"/>"
      "<shareLink urlFB=\"https://share.example\"/><AdIn pages=\"1_0\"/></GameData>");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  reader.MainNode = parsed.document.Child("GameData");
  reader.ReadAllCommonXmlData();
  EXPECT_EQ(ads.AdDelay, 45);
  EXPECT_EQ(ads.AdInPages, (std::array<int32_t, 6>{1, 0, 3, 0, 5, 0}));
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

using AdsTuningStartupTest = testing::StartupFixture;

// An operator who shortens the wait for the menu ad gets a shorter loading screen, nothing else.
TEST_F(AdsTuningStartupTest, TheMenuOpensAfterTheFilesWaitWhenTheMenuAdNeverComes) {
  ASSERT_FALSE(SettingOverrides::Add("ads.menuFallbackDelay=3", "--set"));
  Device::SetNetworkReachable(false);
  PlayerPrefs::SetString("IsGotWelcomeGift", "true");
  Launch();
  EXPECT_NEAR(MenuOpenedAt(), 3.0f, 0.05f);
  Advance(10);
  EXPECT_EQ(LogCount("opening the menu scene"), 1);
}

}  // namespace
}  // namespace tf
