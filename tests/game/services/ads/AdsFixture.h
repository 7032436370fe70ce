#pragma once
// The services object and the ad adapter over scripted ad networks, with the coin rewards beside
// them. The services object is held back from its start-up duties (welcome gift, menu scene); its
// rotations are placed as start-up places them. Time moves only by stepping frames.

#include <memory>
#include <string>

#include "FakeAdNetworks.h"
#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "game/services/rewards/CallbacksController.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "support/EngineFixture.h"

namespace tf::testing {

class AdsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    networks_ = new FakeAdNetworks();
    engine().SetService<AdNetworks>(std::unique_ptr<AdNetworks>(networks_));
    engine().BeginConstruction();
    ads_ = &engine().CreateObject("AdManager").AddComponent<AdManager>();
    ads_->SetEnabled(false);
    adapter_ = &engine().CreateObject("AdController").AddComponent<AdController>();
    adapter_->AdmobAdUnitID = "admob-interstitial-unit";
    adapter_->AdmobRewardID = "admob-video-unit";
    adapter_->VelaGameID = "vela-game";
    adapter_->IronSourceID = "0123abcd";
    engine().CreateObject("CallbacksController").AddComponent<CallbacksController>();
    engine().EndConstruction();
    ads_->SetInitialAdIndex();
    engine().Step();  // the adapter starts the networks on its first frame
  }

  FakeAdNetworks& networks() { return *networks_; }
  AdManager& ads() { return *ads_; }
  AdController& adapter() { return *adapter_; }
  // Delivers the scripted events: they arrive at the next frame's input step.
  void Deliver() { engine().Step(); }
  // Steps frames without regard to game time (it stands still while the time scale is 0).
  void Frames(int n) { engine().Step(n); }
  int Coins() const { return PlayerPrefs::GetInt("totalMoney"); }

  static int LogCount(const std::string& fragment) {
    int count = 0;
    for (const LogLine& line : Log::Lines()) count += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }

 private:
  FakeAdNetworks* networks_ = nullptr;
  AdManager* ads_ = nullptr;
  AdController* adapter_ = nullptr;
};

}  // namespace tf::testing
