#pragma once
// The services object of the start-up scene. It lives for the whole run, decides when the menu
// scene opens (after the one-time welcome gift on the first launch), counts launches and picks the
// category document that carries the menu ad. Every page announces itself here (RunActions): the
// object loads interstitials and rewarded videos ahead of need, shows an interstitial a page's delay
// later when that page has ads and the minimum interval has passed, takes the ad networks in turn,
// routes each video's outcome, offers the rating or sharing pop-up after chosen levels and forwards
// the leaderboard, toast and more-games requests to the services that carry them out.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace tf {

struct Picture;

class AdManager : public Component {
 public:
  enum class GameCategory : int32_t { Driving, Simulation, Action, Racing, Casual, Tapping, Match3, Other };
  // The page kinds that announce themselves; the values number the ad switches of AdInPages.
  enum class PageType : int32_t { Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6 };
  enum class RewardType : int32_t { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };
  enum class RewardDescType : int32_t {
    WelcomeGift = 0,
    WatchVideo = 1,
    Sharing = 2,
    Rating = 3,
    Notification = 4,
    Other = 5,
  };

  // Told true when the video was watched to its reward.
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  // Network numbers of the rotation lists; 0 is an empty slot.
  static constexpr int32_t kNoNetwork = 0;
  static constexpr int32_t kIronSource = 1;
  static constexpr int32_t kAdmob = 2;
  static constexpr int32_t kVela = 3;
  // One rotation advance looks at most this many slots (one per network).
  static constexpr int32_t kRotationSteps = 3;

  static constexpr int kMenuBuildIndex = 1;

  Ref<Object> Loading;  // the full-screen loading overlay of the start-up scene
  GameCategory Game_Category = GameCategory::Other;
  // Seconds from opening the menu-ad page to the picture appearing, and seconds the start-up waits
  // for the menu-ad picture before it opens the menu anyway; the ads tuning file sets both.
  float menuAdDelay = 1.0f;
  float menuFallbackDelay = 8.0f;
  bool IsMenuAdOpened = false;
  float PopUpDelayTime = 1.0f;         // seconds from a level-complete announcement to its rating or sharing pop-up
  int32_t AdIndexAtRAdsList = 0;       // position in RotationAdsList whose turn the next interstitial is
  int32_t AdIndexAtVideoRAdsList = 0;  // position in RotationVideoAdsList whose turn the next video is
  int32_t SessionCount = 0;
  int32_t WelcomeGiftReward = 0;
  int32_t RewardToWatchAnotherVideo = 0;  // coins for one more video from the coin pop-up
  // The ad switches; the ads tuning file sets them at start-up, the common document after it.
  std::array<int32_t, 6> AdInPages{1, 0, 0, 4, 0, 6};
  int32_t AdDelay = 90;          // seconds between interstitials; the ads tuning file sets it at start-up
  float LastAdShownTime = 0;     // game clock of the last interstitial attempt
  int32_t VideoRewardCoins = 0;  // coins promised for the current coin video
  RewardType VideoRewardType = RewardType::WelcomeGift;  // what the current coin video pays
  std::shared_ptr<Picture> menuAdImg;
  bool IsMenuLoaded = false;
  std::string MenuAdUrl;
  // Where the configuration documents are served from (set with the scene's tuning).
  std::string DocumentServerUrl;

  // Tuning that the configuration documents replace for the run; until they arrive (and for the
  // whole run when they never do) these values hold.
  std::string AllCommonUrl;  // the common document; its host comes with the scene's tuning
  std::vector<int32_t> RatingPopInLevels;
  std::vector<int32_t> SharingPopInLevels;
  std::string ShareUrl;
  int32_t RateCoins = 0;
  int32_t ShareCoins = 0;
  std::string RateDesc;
  std::string ShareDesc;
  // Network numbers of the interstitial and video turns; the ads tuning file sets them at start-up.
  std::vector<int32_t> RotationAdsList{1, 2, 3};
  std::vector<int32_t> RotationVideoAdsList{1, 2, 3};
  float LcAdDelay = 0;     // seconds, level-complete interstitial
  float LfAdDelay = 0;     // seconds, level-failed interstitial
  float PreLfAdDelay = 0;  // seconds, pre-level-fail interstitial
  float LsAdDelay = 0;     // seconds, level-selection and garage interstitials
  std::string MenuAdImgLink;
  std::string MenuAdLinkTo;
  std::string MgLink;
  std::string ExitLink;
  std::vector<std::shared_ptr<Picture>> MgImgList;  // one entry per picture address; empty until fetched
  std::vector<std::string> MgImgLinkList;
  std::vector<std::string> MgLinkToList;

  static AdManager* instance;

  RewardVideoCallback RewardSuccessEvent;  // receiver of the next video outcome, used once
  int32_t RotationAdCheckCount = 0;        // steps taken by the current interstitial rotation advance
  int32_t RotationVideoAdCheckCount = 0;   // steps taken by the current video rotation advance

  // The category document's file name, or empty for a value outside the known categories.
  static std::string CategoryDocumentName(GameCategory category);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;

  // Offers the welcome gift on the first launch, else starts opening the menu scene.
  void LoadFirstScene();
  // Opens the menu scene after waitTime seconds of game time, unless it was opened already.
  void OpenMenuScene(float waitTime, bool IsFromXml);
  void OnSceneLoaded(const SceneInfo& scene);
  // A page came on screen: load ahead, schedule its interstitial, offer pop-ups, report results.
  void RunActions(PageType CurrentPage, int32_t LvlNo, int32_t score);
  // Prepares the next interstitial now, or half-way through what is left of the interval.
  void RequestAd();
  // Asks the network whose turn it is to load its interstitial.
  void RequestAdWithDelay();
  void RequestRewardVideo();
  // Shows the interstitial of the network whose turn it is, once the interval has passed.
  void ShowAd();
  // Places both ad rotations at their first network.
  void SetInitialAdIndex();
  void setNextInterstitialAdIndex();
  void setNextVideoAdIndex();
  // A rewarded video that pays `coins` through the coin rewards.
  void ShowRewardVideo(int32_t coins, RewardType type);
  // A rewarded video whose outcome goes to SuccessCallback, once.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  // The outcome of a finished or closed video, from the ad networks.
  void VideoWatchedSuccessfully(bool isRewarded);
  // Schedules the rating or else the sharing pop-up after a completed level; true when it did.
  bool CheckAndDisplayPopUp(int32_t LvlNo);
  // True while the device reports a carrier-data or a local-area network connection.
  bool isWifi_OR_Data_Availble() const;

  // Requests carried out by other services.
  void ShowToast(const std::string& msg);
  void SubmitScore(int32_t score);
  void UnlockAchievements(int32_t LvlNo);
  void ShowLeaderBoards();
  void ShowAchievements();
  void ShowRatePopUp();
  void ShowSharePopUp();
  void ShowMoreGames();
  void ShowLCMoreGames();
  void HideLCMoreGames();
  void ShowSocialBtns();
  void HideSocialBtns();

  // The social and coin operations, carried out by the coin rewards (CallbacksController), which
  // live as long as this object: the follow bonuses, sharing and delayed coin payments.
  void FBLike(int32_t rewardCoins);
  void TwitterFollow(int32_t rewardCoins);
  void YoutubeSubscribe(int32_t rewardCoins);
  void InstagramFollow(int32_t rewardCoins);
  // False when the share call failed; then nothing is paid.
  bool FacebookShare(int32_t rewardCoins);
  void ShareIT();
  // Pays coins after waitTime seconds of game time, thanking with the text of TypeofDesc.
  void AddCoinsWithDelay(float waitTime, int32_t coins, RewardDescType TypeofDesc);

  static const char* PageName(PageType page);

 private:
  Routine OpenMenuSceneAfter(float waitTime, bool IsFromXml);
  void SetLoadingOverlay(bool shown);
  void CountSession();
  void SelectCategoryDocument();
  bool SlotOn(size_t slot) const;
  void ScheduleShowAd(float delay);
  void ShowInterstitialOfNetwork(int32_t network);
  void ShowVideoOfVideoTurn();
  static void AdvanceRotation(const std::vector<int32_t>& list, int32_t& index, int32_t& checkCount);

  bool sceneLoadedSubscribed_ = false;
  bool sceneLoadedRegistered_ = false;
};

}  // namespace tf
