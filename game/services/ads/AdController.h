#pragma once
// The only code that talks to the ad networks. It starts them, loads interstitials and videos when
// the services object asks, shows them with fallbacks to the other networks when the chosen one has
// nothing ready, and reports the end of every rewarded video to AdManager::VideoWatchedSuccessfully.
// The networks' events arrive here on the game thread (they come through the networks' queue).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/engine.h"

namespace tf {

class AdController : public Component,
                     public AdmobInterstitialListener,
                     public AdmobRewardBasedVideoListener,
                     public IronSourceListener {
 public:
  std::unique_ptr<AdmobInterstitialAd> AdmobInterstitial;  // none until requested; dropped on failure or close
  AdmobRewardBasedVideoAd* AdmobRewardBasedVideo = nullptr;
  std::string AdmobAdUnitID;  // interstitial unit; also starts the AdMob library
  std::string AdmobRewardID;
  std::string VelaGameID;
  std::string IronSourceID;  // app key; never written to the log
  std::string VelaPlacementId = "rewardedVideo";

  static AdController* instance;

  bool IsVelaVideoRequested = false;  // a Vela video is on screen
  bool IsVelaAdRequested = false;     // a Vela interstitial is on screen
  bool IsRequestedAdmobRewardBasedVideo = false;
  bool IsRewardVideoRequested = false;  // some network's video is on screen: further shows are refused
  bool IsVideoRewarded = false;
  bool IsEnableVelaInterstital = false;
  bool IsEnableVelaReward = false;
  int32_t RequestCount = 0;  // automatic AdMob video reloads since the last reward or close

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  AdRequest CreateAdRequest() const { return AdRequest{}; }

  void RequestAdmobInterstitial();
  void RequestAdmobRewardBasedVideo();
  void LoadIronSourceInterstitial();
  bool IsIronSourceInterstitialAvailable() const;
  bool IsIronSourceRewardVideoAvailable() const;

  // Interstitials: each tries its own network first, then the others.
  void ShowIronSourceInterstitial();
  void ShowAdmobInterstitial();
  void ShowVelaAd();
  // Rewarded videos, guarded against a second one while one is on screen.
  void ShowIronSourceRewardVideo();
  void ShowAdmobRewardBasedVideo();
  void ShowVelaRewardedVideoAd();

  void AdCallbackhandler(VelaShowResult result);
  void VideoAdCallbackhandler(VelaShowResult result);

  void OnApplicationPause(bool isPaused);
  void ValidateIntegration();

  // AdMob interstitial events.
  void HandleOnAdLoaded() override;
  void HandleOnAdFailedToLoad(const std::string& message) override;
  void HandleOnAdOpened() override;
  void HandleOnAdClosed() override;
  void HandleOnAdLeftApplication() override;
  // AdMob video events.
  void HandleRewardBasedVideoLoaded() override;
  void HandleRewardBasedVideoFailedToLoad(const std::string& message) override;
  void HandleRewardBasedVideoOpened() override;
  void HandleRewardBasedVideoStarted() override;
  void HandleRewardBasedVideoRewarded(const std::string& rewardType, double amount) override;
  void HandleRewardBasedVideoClosed() override;
  void HandleRewardBasedVideoLeftApplication() override;
  // IronSource events.
  void InterstitialAdReadyEvent() override;
  void InterstitialAdLoadFailedEvent(const std::string& error) override;
  void InterstitialAdShowSucceededEvent() override;
  void InterstitialAdShowFailedEvent(const std::string& error) override;
  void InterstitialAdClickedEvent() override;
  void InterstitialAdOpenedEvent() override;
  void InterstitialAdClosedEvent() override;
  void RewardedVideoAdOpenedEvent() override;
  void RewardedVideoAdClosedEvent() override;
  void RewardedVideoAvailabilityChangedEvent(bool available) override;
  void RewardedVideoAdStartedEvent() override;
  void RewardedVideoAdEndedEvent() override;
  void RewardedVideoAdRewardedEvent(const std::string& placement) override;
  void RewardedVideoAdShowFailedEvent(const std::string& error) override;

 private:
  AdNetworks& Networks();
  // Destroys the interstitial, if any, so that the next request starts afresh.
  void DropAdmobInterstitial();
  bool IsAdmobInterstitialLoaded() const;
  bool IsAdmobVideoLoaded() const;
  void StartAdmobVideo();
  void StartIronSourceVideo();
  static void ReportVideo(bool isRewarded);
  static void Toast(const std::string& msg);
};

}  // namespace tf
