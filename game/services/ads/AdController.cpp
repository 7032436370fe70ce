/*
 * Drives three ad networks behind one component: Start initializes them and registers this object
 * as listener, load calls fetch ads, and show calls pick the first network that has something
 * ready. Interstitials are fire and forget, while rewarded videos run under the shared flag
 * IsRewardVideoRequested, raised at the show and released by the network's reward, close or
 * failure event. IsVideoRewarded carries the reward from one event to the close event, which
 * passes the outcome through ReportVideo to AdManager. Start has to run before an AdMob video can
 * be requested, because it fetches the video object.
 */
#include "game/services/ads/AdController.h"

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"

namespace tf {

// Set in Awake and read by AdManager at each use, which treats null as a run without ads.
AdController* AdController::instance = ClassWide(instance);

void AdController::Awake() { instance = this; }

AdNetworks& AdController::Networks() {
  Engine& engine = gameObject().engine();
  if (AdNetworks* networks = engine.Service<AdNetworks>()) return *networks;
  Log::Warning("------- no ad networks in this run: no ad will show");
  return engine.SetService<AdNetworks>(std::make_unique<NullAdNetworks>());
}

// Both guards are cleared first, then each listener is set. The IronSource listener goes in ahead
// of the two init calls, so that events caused by the start already have a receiver.
void AdController::Start() {
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
  AdNetworks& networks = Networks();
  Log::Info(std::string("------- starting the ad networks (") + networks.name() + ")");
  networks.admob().Initialize(AdmobAdUnitID);
  // A borrowed pointer to an object the AdMob side owns; it is null until this line runs, which
  // the video methods test for.
  AdmobRewardBasedVideo = &networks.admob().RewardBasedVideo();
  AdmobRewardBasedVideo->SetListener(this);
  networks.ironSource().SetListener(this);
  // Vela is started just on platforms that have it; ShowVelaRewardedVideoAd makes the same test
  // before it shows.
  if (networks.vela().IsSupported()) networks.vela().Initialize(VelaGameID);
  networks.ironSource().init(IronSourceID, {IronSourceAdUnit::REWARDED_VIDEO});
  networks.ironSource().init(IronSourceID, {IronSourceAdUnit::INTERSTITIAL});
  networks.ironSource().shouldTrackNetworkState(true);
}

void AdController::OnDestroy() {
  // Queued events of a gone adapter are dropped by the networks once the listeners are cleared.
  if (AdNetworks* networks = gameObject().engine().Service<AdNetworks>()) {
    networks->ironSource().SetListener(nullptr);
    networks->admob().RewardBasedVideo().SetListener(nullptr);
  }
  DropAdmobInterstitial();
  // Another controller may have taken the pointer in its own Awake, so it is cleared only by its
  // current holder.
  if (instance == this) instance = nullptr;
}

// ----- loading --------------------------------------------------------------------------------

void AdController::RequestAdmobInterstitial() {
  // The pointer doubles as the "already requested" mark: it is set here and emptied by
  // DropAdmobInterstitial after a failed load or a close, so at most one AdMob interstitial exists
  // at a time.
  if (AdmobInterstitial) {
    Log::Info("------- AdMob interstitial already requested");
    return;
  }
  AdmobInterstitial = Networks().admob().CreateInterstitial(AdmobAdUnitID, *this);
  AdmobInterstitial->LoadAd(CreateAdRequest());
}

void AdController::RequestAdmobRewardBasedVideo() {
  // One load at a time: the flag stays up from the request until a failed load, a reward or a
  // close takes it down.
  if (IsRequestedAdmobRewardBasedVideo) {
    Log::Info("------- AdMob video already requested");
    return;
  }
  if (AdmobRewardBasedVideo == nullptr) {
    Log::Warning("------- AdMob video requested before the ad networks started");
    return;
  }
  // Raised after the null test, so a request made before Start does not block the later ones.
  IsRequestedAdmobRewardBasedVideo = true;
  AdmobRewardBasedVideo->LoadAd(CreateAdRequest(), AdmobRewardID);
}

void AdController::LoadIronSourceInterstitial() {
  if (!IsIronSourceInterstitialAvailable()) Networks().ironSource().loadInterstitial();
}

// A const query reads the service without creating one, and a missing service counts as "not
// ready". The video query below works the same way.
bool AdController::IsIronSourceInterstitialAvailable() const {
  AdNetworks* networks = gameObject().engine().Service<AdNetworks>();
  return networks != nullptr && networks->ironSource().isInterstitialReady();
}

bool AdController::IsIronSourceRewardVideoAvailable() const {
  AdNetworks* networks = gameObject().engine().Service<AdNetworks>();
  return networks != nullptr && networks->ironSource().isRewardedVideoAvailable();
}

void AdController::DropAdmobInterstitial() {
  // The ad's own Destroy has to come before reset, which frees the object it is called on.
  if (AdmobInterstitial) AdmobInterstitial->Destroy();
  AdmobInterstitial.reset();
}

bool AdController::IsAdmobInterstitialLoaded() const { return AdmobInterstitial && AdmobInterstitial->IsLoaded(); }

bool AdController::IsAdmobVideoLoaded() const {
  return AdmobRewardBasedVideo != nullptr && AdmobRewardBasedVideo->IsLoaded();
}

// ----- interstitials --------------------------------------------------------------------------

void AdController::ShowIronSourceInterstitial() {
  // Order of choice: IronSource, then a loaded AdMob ad, then Vela if AdManager has enabled it.
  // With IronSource empty and AdMob loaded, the AdMob ad shows and Vela is not asked.
  if (IsIronSourceInterstitialAvailable()) {
    Networks().ironSource().showInterstitial();
  } else if (IsAdmobInterstitialLoaded()) {
    AdmobInterstitial->Show();
  } else if (IsEnableVelaInterstital) {
    ShowVelaAd();
  } else {
    Log::Info("------- Interstital ads not ready to display");
  }
}

void AdController::ShowAdmobInterstitial() {
  if (IsAdmobInterstitialLoaded()) {
    AdmobInterstitial->Show();
  } else if (IsIronSourceInterstitialAvailable()) {
    // Availability was tested just above, so this call takes its first branch and does not come
    // back to AdMob.
    ShowIronSourceInterstitial();
  } else if (IsEnableVelaInterstital) {
    ShowVelaAd();
  }
}

void AdController::ShowVelaAd() {
  VelaNetwork& vela = Networks().vela();
  // Does nothing while an earlier Vela interstitial is still waiting for its result, or when none
  // is ready.
  if (IsVelaAdRequested || !vela.IsReady()) return;
  // The result can arrive after this component is gone, so the callback holds a Ref and tests it
  // instead of using a bare this.
  Ref<AdController> self = this;
  vela.Show([self](VelaShowResult result) {
    if (AdController* adapter = self.get()) adapter->AdCallbackhandler(result);
  });
  IsVelaAdRequested = true;
}

// Ends the wait for a Vela interstitial. A finished or skipped ad needs nothing more; a failed one
// is replaced by AdMob or IronSource, whichever is ready first in that order.
void AdController::AdCallbackhandler(VelaShowResult result) {
  IsVelaAdRequested = false;
  if (result != VelaShowResult::Failed) return;
  if (IsAdmobInterstitialLoaded()) {
    AdmobInterstitial->Show();
  } else if (IsIronSourceInterstitialAvailable()) {
    ShowIronSourceInterstitial();
  }
}

// ----- rewarded videos ------------------------------------------------------------------------

void AdController::StartAdmobVideo() {
  // Raises the shared guard, which refuses further videos here and tells
  // AdManager::ShowRewardVideo that the stored receiver belongs to a running video. The caller
  // must have checked that the ad is loaded, since the pointer is used untested.
  IsRewardVideoRequested = true;
  AdmobRewardBasedVideo->Show();
}

void AdController::StartIronSourceVideo() {
  IsRewardVideoRequested = true;
  Networks().ironSource().showRewardedVideo();
}

void AdController::ShowAdmobRewardBasedVideo() {
  // The guard covers all three networks, so an IronSource or Vela video on screen also refuses
  // this one.
  if (IsRewardVideoRequested) {
    Log::Info("------- a video is on screen already; this one is refused");
    return;
  }
  // AdMob first, then IronSource, then Vela if enabled; the player sees a toast when none of them
  // can serve.
  if (IsAdmobVideoLoaded()) {
    StartAdmobVideo();
  } else if (IsIronSourceRewardVideoAvailable()) {
    StartIronSourceVideo();
  } else if (IsEnableVelaReward) {
    ShowVelaRewardedVideoAd();
  } else {
    Toast("--------- Video not ready to display");
  }
}

void AdController::ShowIronSourceRewardVideo() {
  if (IsRewardVideoRequested) {
    Log::Info("------- a video is on screen already; this one is refused");
    return;
  }
  // Same chain as ShowAdmobRewardBasedVideo, with the first two networks swapped.
  if (IsIronSourceRewardVideoAvailable()) {
    StartIronSourceVideo();
  } else if (IsAdmobVideoLoaded()) {
    StartAdmobVideo();
  } else if (IsEnableVelaReward) {
    ShowVelaRewardedVideoAd();
  } else {
    Toast("Video not ready to display");
  }
}

void AdController::ShowVelaRewardedVideoAd() {
  // Tested here as well because AdManager calls this method directly on Vela's turn, without
  // passing through the other show methods.
  if (IsRewardVideoRequested) {
    Log::Info("------- a video is on screen already; this one is refused");
    return;
  }
  if (IsVelaVideoRequested) return;
  VelaNetwork& vela = Networks().vela();
  // Where the network does not exist its result would never come, and the guard would then lock
  // every later video of the run.
  if (!vela.IsSupported()) {
    Toast("Video not ready to display");
    return;
  }
  Ref<AdController> self = this;
  vela.Show(VelaPlacementId, [self](VelaShowResult result) {
    if (AdController* adapter = self.get()) adapter->VideoAdCallbackhandler(result);
  });
  IsRewardVideoRequested = true;
  IsVelaVideoRequested = true;
}

// Finished pays, Skipped reports an unrewarded video, and Failed leaves the switch to try another
// network.
void AdController::VideoAdCallbackhandler(VelaShowResult result) {
  // Both guards fall before the report, so a receiver that asks for the next video straight away
  // is not refused.
  IsRewardVideoRequested = false;
  IsVelaVideoRequested = false;
  switch (result) {
    case VelaShowResult::Finished:
      ReportVideo(true);
      return;
    case VelaShowResult::Skipped:
      ReportVideo(false);
      return;
    case VelaShowResult::Failed:
      break;
  }
  // The stand-by networks are shown without taking the guard: their own close events end the video.
  if (IsIronSourceRewardVideoAvailable()) {
    Networks().ironSource().showRewardedVideo();
  } else if (IsAdmobVideoLoaded()) {
    AdmobRewardBasedVideo->Show();
  } else {
    Toast("Video not ready to display");
  }
}

// The single way out for video outcomes: true means the reward was earned. AdManager decides
// whether a stored receiver or the coin rewards get it.
void AdController::ReportVideo(bool isRewarded) {
  if (AdManager::instance != nullptr) {
    AdManager::instance->VideoWatchedSuccessfully(isRewarded);
  } else {
    Log::Warning("------- a video ended with no services object to pay it");
  }
}

void AdController::Toast(const std::string& msg) {
  if (AdManager::instance != nullptr) {
    AdManager::instance->ShowToast(msg);
  } else {
    Log::Info("------- toast: " + msg);
  }
}

void AdController::OnApplicationPause(bool isPaused) { Networks().ironSource().onApplicationPause(isPaused); }

void AdController::ValidateIntegration() { Networks().ironSource().validateIntegration(); }

// ----- AdMob interstitial events --------------------------------------------------------------

void AdController::HandleOnAdLoaded() { Log::Info("------- AdMob interstitial loaded"); }

void AdController::HandleOnAdFailedToLoad(const std::string& message) {
  Log::Info("------- AdMob interstitial failed to load: " + message);
  // Dropped so that the next request starts afresh.
  DropAdmobInterstitial();
}

void AdController::HandleOnAdOpened() { Log::Info("------- AdMob interstitial opened"); }

void AdController::HandleOnAdClosed() {
  Log::Info("------- AdMob interstitial closed");
  DropAdmobInterstitial();
}

void AdController::HandleOnAdLeftApplication() { Log::Info("------- AdMob interstitial left the game"); }

// ----- AdMob video events ---------------------------------------------------------------------

void AdController::HandleRewardBasedVideoLoaded() { Log::Info("------- AdMob video loaded"); }

// Example: the first failure finds RequestCount 0, loads again and sets it to 1; a second failure
// finds 1 and stops. A reward or a close puts the count back to 0.
void AdController::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Log::Info("------- AdMob video failed to load: " + message);
  // Must come before the retry, which would otherwise be turned away as already requested.
  IsRequestedAdmobRewardBasedVideo = false;
  if (RequestCount != 0) return;
  // One automatic retry; later failures wait for the next request of the services object.
  RequestAdmobRewardBasedVideo();
  RequestCount = 1;
}

// Forgets the previous video's reward, so that closing this one early does not pay for the last.
void AdController::HandleRewardBasedVideoOpened() { IsVideoRewarded = false; }

void AdController::HandleRewardBasedVideoStarted() { IsVideoRewarded = false; }

// Only notes the reward. The payment waits for the close event, which reports IsVideoRewarded.
void AdController::HandleRewardBasedVideoRewarded(const std::string& rewardType, double amount) {
  Log::Info("------- AdMob video rewarded: " + rewardType + " " + std::to_string(amount));
  RequestCount = 0;
  IsVideoRewarded = true;
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
}

// A video closed without a reward event reports false, because the flag was cleared when it
// opened.
void AdController::HandleRewardBasedVideoClosed() {
  ReportVideo(IsVideoRewarded);
  RequestCount = 0;
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
  // Loads the next video at once; the request flag cleared above is what lets this call through.
  RequestAdmobRewardBasedVideo();
}

void AdController::HandleRewardBasedVideoLeftApplication() { Log::Info("------- AdMob video left the game"); }

// ----- IronSource events ----------------------------------------------------------------------

void AdController::InterstitialAdReadyEvent() { Log::Info("------- IronSource interstitial ready"); }

// IronSource interstitial events are only logged: the show methods ask the network itself whether
// an ad is ready, so no state is kept from them.
void AdController::InterstitialAdLoadFailedEvent(const std::string& error) {
  Log::Info("------- IronSource interstitial failed to load: " + error);
}

void AdController::InterstitialAdShowSucceededEvent() { Log::Info("------- IronSource interstitial shown"); }

void AdController::InterstitialAdShowFailedEvent(const std::string& error) {
  Log::Info("------- IronSource interstitial failed to show: " + error);
}

void AdController::InterstitialAdClickedEvent() { Log::Info("------- IronSource interstitial clicked"); }

void AdController::InterstitialAdOpenedEvent() { Log::Info("------- IronSource interstitial opened"); }

void AdController::InterstitialAdClosedEvent() { Log::Info("------- IronSource interstitial closed"); }

// The reward flag is shared with AdMob, so it is reset here for the same reason as in the AdMob
// open event.
void AdController::RewardedVideoAdOpenedEvent() { IsVideoRewarded = false; }

void AdController::RewardedVideoAdClosedEvent() {
  // The guard is released first, so the receiver called by the report can start another video.
  IsRewardVideoRequested = false;
  ReportVideo(IsVideoRewarded);
}

void AdController::RewardedVideoAvailabilityChangedEvent(bool available) {
  Log::Info(std::string("------- IronSource video available: ") + (available ? "true" : "false"));
}

void AdController::RewardedVideoAdStartedEvent() { Log::Info("------- IronSource video started"); }

void AdController::RewardedVideoAdEndedEvent() { Log::Info("------- IronSource video ended"); }

void AdController::RewardedVideoAdRewardedEvent(const std::string& placement) {
  Log::Info("------- IronSource video rewarded at " + placement);
  IsRewardVideoRequested = false;
  // Kept for RewardedVideoAdClosedEvent, which makes the report.
  IsVideoRewarded = true;
}

void AdController::RewardedVideoAdShowFailedEvent(const std::string& error) {
  Log::Info("------- IronSource video failed to show: " + error);
  // Without this release every later video would be refused as "on screen already".
  IsRewardVideoRequested = false;
}

}  // namespace tf
