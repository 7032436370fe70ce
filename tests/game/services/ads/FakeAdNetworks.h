#pragma once
// Ad networks that a test scripts: the test decides when an ad loads, fails, is rewarded or closes.
// Every scripted event goes through the networks' event queue, as a real library's would, so it
// reaches the adapter at the next frame's input step; the networks' own state (loaded, ready)
// changes when the event is delivered. Calls made by the game are counted.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads.h"

namespace tf::testing {

class FakeAdNetworks final : public AdNetworks {
 public:
  // ----- AdMob -----
  struct InterstitialState {
    std::string adUnitId;
    AdmobInterstitialListener* listener = nullptr;  // null once destroyed
    bool loaded = false;
    int loads = 0;
    int shows = 0;
  };

  class FakeInterstitial final : public AdmobInterstitialAd {
   public:
    explicit FakeInterstitial(std::shared_ptr<InterstitialState> state) : state_(std::move(state)) {}
    void LoadAd(const AdRequest&) override { state_->loads++; }
    bool IsLoaded() const override { return state_->loaded; }
    void Show() override { state_->shows++; }
    void Destroy() override { state_->listener = nullptr; }

   private:
    std::shared_ptr<InterstitialState> state_;
  };

  class FakeVideo final : public AdmobRewardBasedVideoAd {
   public:
    void SetListener(AdmobRewardBasedVideoListener* l) override { listener = l; }
    void LoadAd(const AdRequest&, const std::string& adUnitId) override { loadUnits.push_back(adUnitId); }
    bool IsLoaded() const override { return loaded; }
    void Show() override { shows++; }

    AdmobRewardBasedVideoListener* listener = nullptr;
    std::vector<std::string> loadUnits;
    bool loaded = false;
    int shows = 0;
  };

  class FakeAdmob final : public AdmobNetwork {
   public:
    void Initialize(const std::string& appId) override { initializedWith.push_back(appId); }
    AdmobRewardBasedVideoAd& RewardBasedVideo() override { return video; }
    std::unique_ptr<AdmobInterstitialAd> CreateInterstitial(const std::string& adUnitId,
                                                            AdmobInterstitialListener& listener) override {
      auto state = std::make_shared<InterstitialState>();
      state->adUnitId = adUnitId;
      state->listener = &listener;
      interstitials.push_back(state);
      return std::make_unique<FakeInterstitial>(state);
    }

    std::vector<std::string> initializedWith;
    FakeVideo video;
    std::vector<std::shared_ptr<InterstitialState>> interstitials;  // every one created, oldest first
  };

  // ----- IronSource -----
  class FakeIronSource final : public IronSourceNetwork {
   public:
    void SetListener(IronSourceListener* l) override { listener = l; }
    void init(const std::string& appKey, const std::vector<IronSourceAdUnit>& adUnits) override {
      inits.emplace_back(appKey, adUnits);
    }
    void shouldTrackNetworkState(bool track) override { tracksNetwork = track; }
    bool isInterstitialReady() const override { return interstitialReady; }
    void loadInterstitial() override { interstitialLoads++; }
    void showInterstitial() override { interstitialShows++; }
    bool isRewardedVideoAvailable() const override { return videoAvailable; }
    void showRewardedVideo() override { videoShows++; }
    void onApplicationPause(bool isPaused) override { paused = isPaused; }
    void validateIntegration() override { validations++; }

    IronSourceListener* listener = nullptr;
    std::vector<std::pair<std::string, std::vector<IronSourceAdUnit>>> inits;
    bool tracksNetwork = false;
    bool interstitialReady = false;
    bool videoAvailable = false;
    bool paused = false;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int videoShows = 0;
    int validations = 0;
  };

  // ----- Vela -----
  class FakeVela final : public VelaNetwork {
   public:
    bool IsSupported() const override { return supported; }
    void Initialize(const std::string& gameId) override { initializedWith.push_back(gameId); }
    bool IsReady() const override { return ready; }
    void Show(ResultCallback onResult) override { Show("", std::move(onResult)); }
    void Show(const std::string& placementId, ResultCallback onResult) override {
      placements.push_back(placementId);
      pending.push_back(std::move(onResult));
    }

    bool supported = true;
    bool ready = false;
    std::vector<std::string> initializedWith;
    std::vector<std::string> placements;  // "" for the default placement
    std::vector<ResultCallback> pending;  // shown and waiting for their result, oldest first
  };

  const char* name() const override { return "fake"; }
  AdmobNetwork& admob() override { return admob_; }
  IronSourceNetwork& ironSource() override { return ironSource_; }
  VelaNetwork& vela() override { return vela_; }

  FakeAdmob& Admob() { return admob_; }
  FakeIronSource& IronSource() { return ironSource_; }
  FakeVela& Vela() { return vela_; }

  // ----- scripting: each posts the event; it is delivered at the next frame's input step -----

  // The newest AdMob interstitial, or null when none was created.
  std::shared_ptr<InterstitialState> LatestInterstitial() const {
    return admob_.interstitials.empty() ? nullptr : admob_.interstitials.back();
  }
  void AdmobInterstitialLoads() {
    PostInterstitial([](InterstitialState& s) {
      s.loaded = true;
      s.listener->HandleOnAdLoaded();
    });
  }
  void AdmobInterstitialFailsToLoad(const std::string& message) {
    PostInterstitial([message](InterstitialState& s) { s.listener->HandleOnAdFailedToLoad(message); });
  }
  void AdmobInterstitialCloses() {
    PostInterstitial([](InterstitialState& s) {
      s.loaded = false;
      s.listener->HandleOnAdClosed();
    });
  }

  void AdmobVideoLoads() {
    PostVideo([](FakeVideo& v) {
      v.loaded = true;
      v.listener->HandleRewardBasedVideoLoaded();
    });
  }
  void AdmobVideoFailsToLoad(const std::string& message) {
    PostVideo([message](FakeVideo& v) { v.listener->HandleRewardBasedVideoFailedToLoad(message); });
  }
  void AdmobVideoOpens() {
    PostVideo([](FakeVideo& v) {
      v.loaded = false;
      v.listener->HandleRewardBasedVideoOpened();
    });
  }
  void AdmobVideoRewards() {
    PostVideo([](FakeVideo& v) { v.listener->HandleRewardBasedVideoRewarded("coins", 10); });
  }
  void AdmobVideoCloses() {
    PostVideo([](FakeVideo& v) { v.listener->HandleRewardBasedVideoClosed(); });
  }

  // Any IronSource event, e.g. [](IronSourceListener& l) { l.RewardedVideoAdClosedEvent(); }.
  void PostIronSource(std::function<void(IronSourceListener&)> event) {
    events().Post([this, event = std::move(event)] {
      if (ironSource_.listener != nullptr) event(*ironSource_.listener);
    });
  }

  // The result of the oldest Vela ad still on screen.
  void VelaResult(VelaShowResult result) {
    if (vela_.pending.empty()) return;
    VelaNetwork::ResultCallback callback = std::move(vela_.pending.front());
    vela_.pending.erase(vela_.pending.begin());
    events().Post([callback = std::move(callback), result] { callback(result); });
  }

 private:
  void PostInterstitial(std::function<void(InterstitialState&)> event) {
    std::shared_ptr<InterstitialState> state = LatestInterstitial();
    if (state == nullptr) return;
    // A destroyed interstitial hears nothing more, as the library stops its events.
    events().Post([state, event = std::move(event)] {
      if (state->listener != nullptr) event(*state);
    });
  }
  void PostVideo(std::function<void(FakeVideo&)> event) {
    events().Post([this, event = std::move(event)] {
      if (admob_.video.listener != nullptr) event(admob_.video);
    });
  }

  FakeAdmob admob_;
  FakeIronSource ironSource_;
  FakeVela vela_;
};

}  // namespace tf::testing
