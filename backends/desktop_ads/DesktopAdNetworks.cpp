/*
 * Plays the part of AdMob, IronSource and Vela without showing an ad. A load or show call changes
 * a flag or writes a log line and a services note, then posts the listener or result callbacks to
 * an EventQueue, so the game hears nothing before that queue is drained. AdMob ads and the
 * IronSource interstitial must be loaded before each show, while IronSource videos and Vela
 * placements can be shown at any time. The three networks are members of one AdNetworks object and
 * hold references to the queue that its events() gives them.
 */
#include "backends/desktop_ads/DesktopAdNetworks.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/services_log.h"

namespace tf {
namespace {

constexpr const char* kPrefix = "desktop ads: ";

void Say(const std::string& what) { Log::Info(kPrefix + what); }

// Tells the services log what a player would have seen: an interstitial, or a video to its end.
void Shown(bool video, const std::string& network, const std::string& placement) {
  // The flag picks both the event name and the summary wording: Shown(true, "Vela", "bonus")
  // reports "rewarded video watched" with the summary "Vela video watched (bonus)".
  std::string event = video ? "rewarded video watched" : "interstitial shown";
  ServicesLog::Report({event,
                       {{"network", network}, {"placement", placement}},
                       network + (video ? " video watched (" : " interstitial shown (") + placement + ")"});
}

// One AdMob interstitial. Its events are posted with the state they belong to, so that an
// interstitial destroyed before they are drained hears nothing.
class DesktopInterstitial final : public AdmobInterstitialAd {
 public:
  // Held by shared_ptr and copied into each queued event, so it outlives the interstitial for as
  // long as an event still refers to it.
  struct State {
    AdmobInterstitialListener* listener = nullptr;
    bool loaded = false;
  };

  DesktopInterstitial(EventQueue& events, std::string adUnitId, AdmobInterstitialListener& listener)
      : events_(events), adUnitId_(std::move(adUnitId)), state_(std::make_shared<State>()) {
    state_->listener = &listener;
  }
  // Queued events may still hold the state, so the listener has to be cleared here even if the
  // owner never called Destroy; a second call does no harm.
  ~DesktopInterstitial() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    // The flag flips when the event is drained, not when LoadAd is called, so IsLoaded stays false
    // until just before the listener is told. After Destroy the event is skipped whole and the
    // flag stays as it was.
    Post([](State& state) {
      state.loaded = true;
      state.listener->HandleOnAdLoaded();
    });
  }
  bool IsLoaded() const override { return state_->loaded; }
  void Show() override {
    if (!state_->loaded) return;
    // One load pays for one show: a second Show before another load has been drained returns at
    // the check above and posts nothing.
    state_->loaded = false;
    Say("AdMob interstitial shown (nothing to display on a desktop)");
    Shown(false, "AdMob", adUnitId_);
    // Opened and closed are separate events, and the listener is checked before each. If the game
    // destroys the interstitial while handling the first, the second is dropped.
    Post([](State& state) { state.listener->HandleOnAdOpened(); });
    Post([](State& state) { state.listener->HandleOnAdClosed(); });
  }
  // Leaves queued events in the queue; they find a null listener when drained and do nothing.
  void Destroy() override { state_->listener = nullptr; }

 private:
  // Takes a plain function pointer, so the lambdas passed in cannot capture anything: whatever an
  // event needs has to live in State.
  void Post(void (*event)(State&)) {
    events_.Post([state = state_, event] {
      if (state->listener != nullptr) event(*state);
    });
  }

  EventQueue& events_;
  std::string adUnitId_;
  std::shared_ptr<State> state_;
};

class DesktopRewardBasedVideo final : public AdmobRewardBasedVideoAd {
 public:
  explicit DesktopRewardBasedVideo(EventQueue& events) : events_(events) {}

  void SetListener(AdmobRewardBasedVideoListener* listener) override { listener_ = listener; }
  void LoadAd(const AdRequest&, const std::string& adUnitId) override {
    adUnitId_ = adUnitId;
    // Runs only if a listener is set at the drain; otherwise loaded_ stays false as well, and the
    // video has to be loaded again before it can be shown.
    Post([](DesktopRewardBasedVideo& self) {
      self.loaded_ = true;
      self.listener_->HandleRewardBasedVideoLoaded();
    });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!loaded_) return;
    // Cleared at once rather than on closing, so a repeated Show cannot queue a second reward for
    // the same load.
    loaded_ = false;
    Say("AdMob rewarded video shown (nothing to display on a desktop): counted as watched");
    Shown(true, "AdMob", adUnitId_);
    Post([](DesktopRewardBasedVideo& self) { self.listener_->HandleRewardBasedVideoOpened(); });
    Post([](DesktopRewardBasedVideo& self) { self.listener_->HandleRewardBasedVideoStarted(); });
    // The reward is a fixed 1 of "coins" and comes before the closed event, so a listener that
    // acts on closing already knows of it.
    Post([](DesktopRewardBasedVideo& self) { self.listener_->HandleRewardBasedVideoRewarded("coins", 1); });
    Post([](DesktopRewardBasedVideo& self) { self.listener_->HandleRewardBasedVideoClosed(); });
  }

 private:
  // The listener is read when the event is drained: one that left in between hears nothing.
  void Post(void (*event)(DesktopRewardBasedVideo&)) {
    // Captures the object itself, unlike the interstitial's shared state, so the video must still
    // exist when the queue is drained. It is a member of DesktopAdmob, not something the game
    // creates and destroys for each ad.
    events_.Post([this, event] {
      if (listener_ != nullptr) event(*this);
    });
  }

  EventQueue& events_;
  AdmobRewardBasedVideoListener* listener_ = nullptr;
  bool loaded_ = false;
  std::string adUnitId_;
};

class DesktopAdmob final : public AdmobNetwork {
 public:
  explicit DesktopAdmob(EventQueue& events) : events_(events), video_(events) {}

  void Initialize(const std::string&) override { Say("AdMob started"); }
  AdmobRewardBasedVideoAd& RewardBasedVideo() override { return video_; }
  std::unique_ptr<AdmobInterstitialAd> CreateInterstitial(const std::string& adUnitId,
                                                          AdmobInterstitialListener& listener) override {
    // Each call makes a new ad owned by the caller, while the rewarded video is a single object
    // handed out by reference. The listener is kept as a pointer and must stay valid until the ad
    // is destroyed.
    return std::make_unique<DesktopInterstitial>(events_, adUnitId, listener);
  }

 private:
  EventQueue& events_;
  DesktopRewardBasedVideo video_;
};

// IronSource keeps a video in stock at all times; its interstitial loads on request.
class DesktopIronSource final : public IronSourceNetwork {
 public:
  explicit DesktopIronSource(EventQueue& events) : events_(events) {}

  void SetListener(IronSourceListener* listener) override { listener_ = listener; }
  // The app key is a setting of the build; it stays out of the log.
  void init(const std::string&, const std::vector<IronSourceAdUnit>& adUnits) override {
    Say("IronSource started with " + std::to_string(adUnits.size()) + " ad unit(s)");
  }
  void shouldTrackNetworkState(bool) override {}
  bool isInterstitialReady() const override { return interstitialReady_; }
  void loadInterstitial() override {
    // Readiness changes together with the ready event at the drain. With no listener at that
    // moment, neither happens.
    Post([](DesktopIronSource& self) {
      self.interstitialReady_ = true;
      self.listener_->InterstitialAdReadyEvent();
    });
  }
  void showInterstitial() override {
    if (!interstitialReady_) return;
    // Used up at the show, so the next interstitial needs a new loadInterstitial.
    interstitialReady_ = false;
    Say("IronSource interstitial shown (nothing to display on a desktop)");
    Shown(false, "IronSource", "DefaultInterstitial");
    Post([](DesktopIronSource& self) { self.listener_->InterstitialAdOpenedEvent(); });
    Post([](DesktopIronSource& self) { self.listener_->InterstitialAdShowSucceededEvent(); });
    Post([](DesktopIronSource& self) { self.listener_->InterstitialAdClosedEvent(); });
  }
  bool isRewardedVideoAvailable() const override { return true; }
  void showRewardedVideo() override {
    // No stock flag is checked or cleared, in line with isRewardedVideoAvailable, so each call
    // runs the whole sequence and grants a reward.
    Say("IronSource rewarded video shown (nothing to display on a desktop): counted as watched");
    Shown(true, "IronSource", "DefaultRewardedVideo");
    // The queue gets the events in the order of a full viewing: opened, started, ended, rewarded,
    // closed. Keep the reward ahead of the close.
    Post([](DesktopIronSource& self) { self.listener_->RewardedVideoAdOpenedEvent(); });
    Post([](DesktopIronSource& self) { self.listener_->RewardedVideoAdStartedEvent(); });
    Post([](DesktopIronSource& self) { self.listener_->RewardedVideoAdEndedEvent(); });
    Post([](DesktopIronSource& self) { self.listener_->RewardedVideoAdRewardedEvent("DefaultRewardedVideo"); });
    Post([](DesktopIronSource& self) { self.listener_->RewardedVideoAdClosedEvent(); });
  }
  void onApplicationPause(bool) override {}
  void validateIntegration() override { Say("IronSource integration: desktop stand-in, nothing to validate"); }

 private:
  void Post(void (*event)(DesktopIronSource&)) {
    events_.Post([this, event] {
      if (listener_ != nullptr) event(*this);
    });
  }

  EventQueue& events_;
  IronSourceListener* listener_ = nullptr;
  bool interstitialReady_ = false;
};

// Vela always has its placements ready; every ad plays to its end.
class DesktopVela final : public VelaNetwork {
 public:
  explicit DesktopVela(EventQueue& events) : events_(events) {}

  bool IsSupported() const override { return true; }
  void Initialize(const std::string&) override { Say("Vela started"); }
  bool IsReady() const override { return true; }
  // The game shows Vela interstitials on the default placement and videos on a named one.
  void Show(ResultCallback onResult) override { Play(false, "default", std::move(onResult)); }
  // The overload alone decides the kind of ad: naming a placement reports a rewarded video, even
  // if the name is "default".
  void Show(const std::string& placementId, ResultCallback onResult) override {
    Play(true, placementId, std::move(onResult));
  }

 private:
  void Play(bool video, const std::string& placementId, ResultCallback onResult) {
    Say("Vela placement \"" + placementId + "\" shown (nothing to display on a desktop)");
    Shown(video, "Vela", placementId);
    // The callback is moved into the queued event, so it outlives this call and runs after Show
    // has returned. The result is Finished for interstitials and videos alike.
    events_.Post([onResult = std::move(onResult)] { onResult(VelaShowResult::Finished); });
  }

  EventQueue& events_;
};

class DesktopAdNetworks final : public AdNetworks {
 public:
  const char* name() const override { return "desktop"; }
  AdmobNetwork& admob() override { return admob_; }
  IronSourceNetwork& ironSource() override { return ironSource_; }
  VelaNetwork& vela() override { return vela_; }

 private:
  // Each network keeps a reference to the queue, so events() must be usable while these members
  // are being built.
  DesktopAdmob admob_{events()};
  DesktopIronSource ironSource_{events()};
  DesktopVela vela_{events()};
};

}  // namespace

std::unique_ptr<AdNetworks> MakeDesktopAdNetworks() { return std::make_unique<DesktopAdNetworks>(); }

}  // namespace tf
