#pragma once
// The three ad networks as the game talks to them: AdMob (interstitials and a single rewarded-video
// object), IronSource (interstitials and videos it loads by itself) and Vela, the engine vendor's
// video network (placements that are shown with a result callback).
//
// The networks' libraries report their events on threads of their own. An implementation never
// calls a listener or a result callback in place: it posts the call to `AdNetworks::events()`,
// which the frame drains at input time, before any game state is touched. A listener that goes
// away clears itself first, so a queued event for it is dropped.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/event_queue.h"

namespace tf {

// ---------------------------------------------------------------------------------------------
// AdMob

// A default request: no targeting, no keywords.
struct AdRequest {};

// The events of one AdMob interstitial, each named after the game's handler for it.
class AdmobInterstitialListener {
 public:
  virtual ~AdmobInterstitialListener() = default;
  virtual void HandleOnAdLoaded() = 0;
  virtual void HandleOnAdFailedToLoad(const std::string& message) = 0;
  virtual void HandleOnAdOpened() = 0;
  virtual void HandleOnAdClosed() = 0;
  virtual void HandleOnAdLeftApplication() = 0;
};

// One AdMob interstitial: loaded once, shown once, then destroyed. After Destroy() its events stop.
class AdmobInterstitialAd {
 public:
  virtual ~AdmobInterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

// The events of AdMob's rewarded-video object.
class AdmobRewardBasedVideoListener {
 public:
  virtual ~AdmobRewardBasedVideoListener() = default;
  virtual void HandleRewardBasedVideoLoaded() = 0;
  virtual void HandleRewardBasedVideoFailedToLoad(const std::string& message) = 0;
  virtual void HandleRewardBasedVideoOpened() = 0;
  virtual void HandleRewardBasedVideoStarted() = 0;
  virtual void HandleRewardBasedVideoRewarded(const std::string& rewardType, double amount) = 0;
  virtual void HandleRewardBasedVideoClosed() = 0;
  virtual void HandleRewardBasedVideoLeftApplication() = 0;
};

// AdMob's single rewarded-video object.
class AdmobRewardBasedVideoAd {
 public:
  virtual ~AdmobRewardBasedVideoAd() = default;
  // Null stops the events.
  virtual void SetListener(AdmobRewardBasedVideoListener* listener) = 0;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class AdmobNetwork {
 public:
  virtual ~AdmobNetwork() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual AdmobRewardBasedVideoAd& RewardBasedVideo() = 0;
  // A new interstitial for the ad unit whose events go to `listener` until it is destroyed.
  virtual std::unique_ptr<AdmobInterstitialAd> CreateInterstitial(const std::string& adUnitId,
                                                                  AdmobInterstitialListener& listener) = 0;
};

// ---------------------------------------------------------------------------------------------
// IronSource

enum class IronSourceAdUnit { REWARDED_VIDEO, INTERSTITIAL };

// IronSource's fourteen events, each named after the game's handler for it.
class IronSourceListener {
 public:
  virtual ~IronSourceListener() = default;
  virtual void InterstitialAdReadyEvent() = 0;
  virtual void InterstitialAdLoadFailedEvent(const std::string& error) = 0;
  virtual void InterstitialAdShowSucceededEvent() = 0;
  virtual void InterstitialAdShowFailedEvent(const std::string& error) = 0;
  virtual void InterstitialAdClickedEvent() = 0;
  virtual void InterstitialAdOpenedEvent() = 0;
  virtual void InterstitialAdClosedEvent() = 0;
  virtual void RewardedVideoAdOpenedEvent() = 0;
  virtual void RewardedVideoAdClosedEvent() = 0;
  virtual void RewardedVideoAvailabilityChangedEvent(bool available) = 0;
  virtual void RewardedVideoAdStartedEvent() = 0;
  virtual void RewardedVideoAdEndedEvent() = 0;
  virtual void RewardedVideoAdRewardedEvent(const std::string& placement) = 0;
  virtual void RewardedVideoAdShowFailedEvent(const std::string& error) = 0;
};

class IronSourceNetwork {
 public:
  virtual ~IronSourceNetwork() = default;
  // Null stops the events.
  virtual void SetListener(IronSourceListener* listener) = 0;
  virtual void init(const std::string& appKey, const std::vector<IronSourceAdUnit>& adUnits) = 0;
  virtual void shouldTrackNetworkState(bool track) = 0;
  virtual bool isInterstitialReady() const = 0;
  virtual void loadInterstitial() = 0;
  virtual void showInterstitial() = 0;
  virtual bool isRewardedVideoAvailable() const = 0;
  virtual void showRewardedVideo() = 0;
  virtual void onApplicationPause(bool isPaused) = 0;
  virtual void validateIntegration() = 0;
};

// ---------------------------------------------------------------------------------------------
// Vela, the engine vendor's network

enum class VelaShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class VelaNetwork {
 public:
  using ResultCallback = std::function<void(VelaShowResult)>;
  virtual ~VelaNetwork() = default;
  virtual bool IsSupported() const = 0;
  virtual void Initialize(const std::string& gameId) = 0;
  // Whether the default placement has an ad ready.
  virtual bool IsReady() const = 0;
  // Shows the default placement; the result arrives through the event queue.
  virtual void Show(ResultCallback onResult) = 0;
  virtual void Show(const std::string& placementId, ResultCallback onResult) = 0;
};

// ---------------------------------------------------------------------------------------------
// The networks of a run, one engine service. It takes part in the frame only to drain the events.

class AdNetworks : public EngineSystem {
 public:
  virtual const char* name() const = 0;
  virtual AdmobNetwork& admob() = 0;
  virtual IronSourceNetwork& ironSource() = 0;
  virtual VelaNetwork& vela() = 0;

  EventQueue& events() { return events_; }
  void OnInput() final { events_.Drain(); }

 private:
  EventQueue events_;
};

// ---------------------------------------------------------------------------------------------
// The null form: networks that accept every call and never have an ad. Used when a run installs
// no networks (tests of other subsystems, tools).

class NullAdNetworks final : public AdNetworks {
 public:
  const char* name() const override { return "none"; }
  AdmobNetwork& admob() override { return admob_; }
  IronSourceNetwork& ironSource() override { return ironSource_; }
  VelaNetwork& vela() override { return vela_; }

 private:
  struct NullInterstitial final : AdmobInterstitialAd {
    void LoadAd(const AdRequest&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}
  };
  struct NullRewardBasedVideo final : AdmobRewardBasedVideoAd {
    void SetListener(AdmobRewardBasedVideoListener*) override {}
    void LoadAd(const AdRequest&, const std::string&) override {}
    bool IsLoaded() const override { return false; }
    void Show() override {}
  };
  struct NullAdmob final : AdmobNetwork {
    void Initialize(const std::string&) override {}
    AdmobRewardBasedVideoAd& RewardBasedVideo() override { return video; }
    std::unique_ptr<AdmobInterstitialAd> CreateInterstitial(const std::string&, AdmobInterstitialListener&) override {
      return std::make_unique<NullInterstitial>();
    }
    NullRewardBasedVideo video;
  };
  struct NullIronSource final : IronSourceNetwork {
    void SetListener(IronSourceListener*) override {}
    void init(const std::string&, const std::vector<IronSourceAdUnit>&) override {}
    void shouldTrackNetworkState(bool) override {}
    bool isInterstitialReady() const override { return false; }
    void loadInterstitial() override {}
    void showInterstitial() override {}
    bool isRewardedVideoAvailable() const override { return false; }
    void showRewardedVideo() override {}
    void onApplicationPause(bool) override {}
    void validateIntegration() override {}
  };
  // A placement shown without asking first fails, as the library reports it when it has nothing.
  struct NullVela final : VelaNetwork {
    explicit NullVela(EventQueue& queue) : events(queue) {}
    bool IsSupported() const override { return false; }
    void Initialize(const std::string&) override {}
    bool IsReady() const override { return false; }
    void Show(ResultCallback onResult) override { Show("", std::move(onResult)); }
    void Show(const std::string&, ResultCallback onResult) override {
      events.Post([onResult = std::move(onResult)] { onResult(VelaShowResult::Failed); });
    }
    EventQueue& events;
  };

  NullAdmob admob_;
  NullIronSource ironSource_;
  NullVela vela_{events()};
};

}  // namespace tf
