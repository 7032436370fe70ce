// The desktop stand-in for the ad networks, under the real services object and adapter: what a
// desktop player meets where a phone would show ads.
#include "backends/desktop_ads/DesktopAdNetworks.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

class DesktopAdNetworksTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine().SetService<AdNetworks>(MakeDesktopAdNetworks());
    engine().BeginConstruction();
    ads_ = &engine().CreateObject("AdManager").AddComponent<AdManager>();
    ads_->SetEnabled(false);  // held back from the welcome gift and the menu
    engine().CreateObject("AdController").AddComponent<AdController>();
    engine().EndConstruction();
    ads_->SetInitialAdIndex();
    engine().Step();
  }
  AdManager& ads() { return *ads_; }

 private:
  AdManager* ads_ = nullptr;
};

TEST_F(DesktopAdNetworksTest, EveryNetworksVideoCountsAsWatchedOnTheNextFrame) {
  std::vector<bool> outcomes;
  ads().RunActions(AdManager::PageType::Menu, 1, 0);  // AdMob's video loads
  engine().Step();
  for (int turn = 0; turn < 3; ++turn) {  // IronSource, AdMob, Vela
    SCOPED_TRACE(turn);
    ads().ShowRewardVideoWithCallback([&](bool rewarded) { outcomes.push_back(rewarded); });
    EXPECT_EQ(outcomes.size(), static_cast<size_t>(turn));  // not inside the call
    engine().Step();
    EXPECT_EQ(outcomes, std::vector<bool>(static_cast<size_t>(turn) + 1, true));
    EXPECT_FALSE(AdController::instance->IsRewardVideoRequested);
  }
}

TEST_F(DesktopAdNetworksTest, AnInterstitialShowsAsALogLineAndCloses) {
  ads().AdInPages = {1, 0, 0, 4, 0, 6};
  ads().RunActions(AdManager::PageType::InGame, 1, 0);
  engine().Step();  // IronSource's interstitial is ready
  ads().RunActions(AdManager::PageType::LC, 1, 0);
  engine().Advance(ads().LcAdDelay + 0.1f);
  EXPECT_TRUE(Log::Contains("desktop ads: IronSource interstitial shown"));
  EXPECT_FALSE(Log::Contains("Interstital ads not ready"));
}

}  // namespace
}  // namespace tf
