/*
 * Decides when ads, pop-ups and rewards happen, and leaves the showing to AdController and other
 * service objects. Pages call RunActions, which loads ads ahead of time and schedules ShowAd
 * according to the AdInPages switches. Interstitials and rewarded videos each have a list of
 * networks and a turn that moves on with each attempt that gets past the first checks;
 * interstitials also keep AdDelay seconds between them. Video outcomes come back through
 * VideoWatchedSuccessfully to a one-time receiver or to the coin rewards. Start must have placed
 * the turns with SetInitialAdIndex before they are used, and it also takes the game from the
 * start-up scene to the menu.
 */
#include "game/services/ads/AdManager.h"

#include <algorithm>

#include "game/GameClassState.h"
#include "game/frontend/RatePage.h"
#include "game/frontend/SharePage.h"
#include "game/services/ads/AdController.h"
#include "game/services/crosspromo/LCMoreGames.h"
#include "game/services/crosspromo/MenuAdPage.h"
#include "game/services/crosspromo/WebViewController.h"
#include "game/services/leaderboards/PlayServicesController.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/services/rewards/SocialBtnsController.h"
#include "game/startup/WelcomeGiftPage.h"
#include "game/state/SavedKeys.h"
#include "platform/device.h"
#include "platform/prefs.h"

namespace tf {
namespace {
constexpr const char* kCategoryDocumentsPath = "/quellarid/categoryxmls/";

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The network at a rotation position; a position outside the list (a list that the configuration
// shortened without the turns being placed again) counts as an empty slot.
int32_t NetworkAt(const std::vector<int32_t>& list, int32_t index) {
  // Example: with two networks in the list, position 2 or -1 gives kNoNetwork, while 0 and 1 give
  // the entries. The sign is tested before the cast to an unsigned type.
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return AdManager::kNoNetwork;
  return list[static_cast<size_t>(index)];
}

// A run without the service that carries a request (a scene run alone, a test) only logs it.
void Missing(const std::string& call) { Log::Info("------- not in this run: " + call); }

}  // namespace

AdManager* AdManager::instance = ClassWide(instance);

// The file name does not always match the category: Other maps to "Innovative.xml". A value
// outside the enum reaches the last return, and SelectCategoryDocument then leaves MenuAdUrl as it
// was.
std::string AdManager::CategoryDocumentName(GameCategory category) {
  switch (category) {
    case GameCategory::Driving:
      return "Driving.xml";
    case GameCategory::Simulation:
      return "Simulation.xml";
    case GameCategory::Action:
      return "Action.xml";
    case GameCategory::Racing:
      return "Racing.xml";
    case GameCategory::Casual:
      return "Casual.xml";
    case GameCategory::Tapping:
      return "Tapping.xml";
    case GameCategory::Match3:
      return "Match3.xml";
    case GameCategory::Other:
      return "Innovative.xml";
  }
  return "";
}

void AdManager::Awake() {
  instance = this;
  // Counting the last interstitial as one delay ago lets the first one through at once.
  LastAdShownTime = -static_cast<float>(AdDelay);
  SelectCategoryDocument();
}

void AdManager::SelectCategoryDocument() {
  std::string document = CategoryDocumentName(Game_Category);
  if (document.empty()) return;
  // Trailing slashes are cut from a copy, since the path constant brings its own leading one: a
  // server URL ending in "//" still gives a single slash at the joint. DocumentServerUrl itself is
  // not changed.
  std::string base = DocumentServerUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  MenuAdUrl = base + kCategoryDocumentsPath + document;
}

void AdManager::OnEnable() {
  // Set ahead of the early return, so that enabling again after OnDisable turns the existing
  // handler back on.
  sceneLoadedSubscribed_ = true;
  // The engine keeps a handler for the component's life; the flag stands for unsubscribing.
  if (sceneLoadedRegistered_) return;
  // Registering a second time would run OnSceneLoaded twice for each scene, so this mark is never
  // taken back here.
  sceneLoadedRegistered_ = true;
  SceneManager::OnSceneLoaded(*this, [this](const SceneInfo& scene) {
    if (sceneLoadedSubscribed_) OnSceneLoaded(scene);
  });
}

// The handler stays registered but finds the flag down and ignores the scene.
void AdManager::OnDisable() { sceneLoadedSubscribed_ = false; }

// The overlay goes up first, and LoadFirstScene then decides whether it stays. The ad turns are
// placed here too, so ads shown before Start would have no turn to go by.
void AdManager::Start() {
  SetLoadingOverlay(true);
  LoadFirstScene();
  CountSession();
  gameObject().SetName("AdManager");
  SetInitialAdIndex();
}

void AdManager::OnDestroy() {
  // Leaves the pointer alone if another manager has already taken it in Awake.
  if (instance == this) instance = nullptr;
}

// SessionCount holds the number of earlier sessions, while the saved value includes this one: the
// first run sees 0 and stores 1, the second sees 1 and stores 2.
void AdManager::CountSession() {
  SessionCount = PlayerPrefs::GetInt(keys::kSessionCount, 0);
  PlayerPrefs::SetInt(keys::kSessionCount, SessionCount + 1);
}

void AdManager::SetLoadingOverlay(bool shown) {
  if (Loading) Loading->SetActive(shown);
}

void AdManager::LoadFirstScene() {
  Log::Info("------- LoadFirstScene");
  SetLoadingOverlay(false);
  // The saved key means the gift was offered already, so the way leads straight to the menu,
  // unless that is loaded.
  if (PlayerPrefs::HasKey(keys::kWelcomeGift)) {
    if (IsMenuLoaded) return;
    SetLoadingOverlay(true);
    // With menuAdImg present the wait is 0 seconds, otherwise menuFallbackDelay. The overlay stays
    // up until OnSceneLoaded sees the menu scene.
    OpenMenuScene(menuAdImg ? 0.0f : menuFallbackDelay, false);
    return;
  }
  // Written before the page opens, so quitting while it is shown does not offer it again.
  PlayerPrefs::SetString(keys::kWelcomeGift, "true");
  Log::Info("------Give welcome gift");
  if (WelcomeGiftPage::instance == nullptr) {
    Log::Error("the start-up scene has no welcome-gift page; going on to the menu");
    // This cannot loop: the key was written above, so the second call takes the menu branch.
    LoadFirstScene();
    return;
  }
  WelcomeGiftPage::instance->Open();
}

void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  StartCoroutine(OpenMenuSceneAfter(waitTime, IsFromXml));
}

Routine AdManager::OpenMenuSceneAfter(float waitTime, bool IsFromXml) {
  co_await WaitForSeconds{waitTime};
  // Tested after the wait, because several of these routines can be pending at once; the first to
  // wake loads the menu and the others end here.
  if (IsMenuLoaded) co_return;
  Log::Info(std::string("------- opening the menu scene, from xml: ") + (IsFromXml ? "true" : "false"));
  SceneManager::LoadScene(kMenuBuildIndex);
  IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(const SceneInfo& scene) {
  Log::Info("------- scene loaded: \"" + scene.name + "\" (single)");
  // Other scenes are only logged. The overlay is taken down for the menu alone.
  if (scene.buildIndex != kMenuBuildIndex) return;
  SetLoadingOverlay(false);
  // The menu ad page opens at most once for this object, however often the player returns to the
  // menu, and only if its image is there by then.
  if (AdInPages[0] == 1 && menuAdImg && !IsMenuAdOpened && MenuAdPage::instance != nullptr) {
    MenuAdPage::instance->Open();
    IsMenuAdOpened = true;
  }
}

// ----- per-page actions ------------------------------------------------------------------------

const char* AdManager::PageName(PageType page) {
  switch (page) {
    case PageType::Menu:
      return "Menu";
    case PageType::LvlSelection:
      return "LvlSelection";
    case PageType::Upgrade:
      return "Upgrade";
    case PageType::InGame:
      return "InGame";
    case PageType::LC:
      return "LC";
    case PageType::LF:
      return "LF";
    case PageType::PreLF:
      return "PreLF";
  }
  return "unknown";
}

bool AdManager::SlotOn(size_t slot) const {
  // A slot is on when it holds its own number plus one: slot 3 is on with the value 4 and off with
  // anything else. A slot past the end of the list is off.
  return slot < AdInPages.size() && AdInPages[slot] == static_cast<int32_t>(slot) + 1;
}

void AdManager::ScheduleShowAd(float delay) { Invoke(&AdManager::ShowAd, delay); }

// Slots by page, as used below: 1 level selection, 2 upgrade, 3 LC, 4 PreLF, 5 LF. Pages that show
// an interstitial only schedule it; the loading is done earlier, on the menu or in the game.
void AdManager::RunActions(PageType CurrentPage, int32_t LvlNo, int32_t score) {
  Log::Info(std::string("------- RunActions ") + PageName(CurrentPage) + " level " + std::to_string(LvlNo) + " score " +
            std::to_string(score));
  switch (CurrentPage) {
    case PageType::Menu:
      // The menu shows no interstitial itself: this prepares those of level selection and garage.
      if (PlayServicesController::instance != nullptr) PlayServicesController::instance->CheckAutoSignIn();
      // One loaded interstitial serves whichever of the two pages comes first, so either switch is
      // reason enough to load.
      if (SlotOn(1) || SlotOn(2)) RequestAd();
      RequestRewardVideo();
      return;
    case PageType::LvlSelection:
      RequestRewardVideo();
      if (SlotOn(1)) ScheduleShowAd(LsAdDelay);
      return;
    case PageType::Upgrade:
      RequestRewardVideo();
      if (SlotOn(2)) ScheduleShowAd(LsAdDelay);
      return;
    case PageType::InGame:
      // Prepares the interstitials of the level's result pages.
      RequestRewardVideo();
      if (SlotOn(3) || SlotOn(4) || SlotOn(5)) RequestAd();
      return;
    case PageType::LC:
      // The pop-up and the interstitial are scheduled separately: the pop-up's return value is not
      // used, so one does not hold back the other.
      CheckAndDisplayPopUp(LvlNo);
      if (SlotOn(3)) ScheduleShowAd(LcAdDelay);
      UnlockAchievements(LvlNo);
      // Scores of 0 and below are not sent to the leaderboard.
      if (score >= 1) SubmitScore(score);
      return;
    case PageType::LF:
      if (SlotOn(5)) ScheduleShowAd(LfAdDelay);
      return;
    case PageType::PreLF:
      if (SlotOn(4)) ScheduleShowAd(PreLfAdDelay);
      return;
  }
}

// ----- interstitials ---------------------------------------------------------------------------

void AdManager::RequestAd() {
  if (!isWifi_OR_Data_Availble()) return;
  // Drops a load still waiting from an earlier request, so repeated calls leave a single one
  // pending with a freshly computed time.
  CancelInvoke(&AdManager::RequestAdWithDelay);
  float now = Time::time();
  // Example with AdDelay 60 and the last ad at 100: due is 160, so a request at 120 loads 20
  // seconds later, at 140, and a request at 160 or later loads at once.
  float due = LastAdShownTime + static_cast<float>(AdDelay);
  if (now < due) {
    // Half-way through the interval: the ad is fresh when the interval ends.
    Invoke(&AdManager::RequestAdWithDelay, (due - now) * 0.5f);
  } else {
    RequestAdWithDelay();
  }
  bool velaOn = AdController::instance != nullptr && AdController::instance->IsEnableVelaInterstital;
  Log::Info(std::string("------- RequestAd, Vela interstitials ") + (velaOn ? "on" : "off"));
}

// Loads only for the network whose turn it is. The AdMob and IronSource branches also need their
// fixed slot to be filled, and the size tests come first so that a short list is not read past its
// end.
void AdManager::RequestAdWithDelay() {
  AdController* adapter = AdController::instance;
  if (adapter == nullptr) {
    Log::Warning("------- no ad adapter: no interstitial is loaded");
    return;
  }
  // The lists are written for three fixed slots: IronSource's at 0, AdMob's at 1, Vela's at 2.
  int32_t turn = NetworkAt(RotationAdsList, AdIndexAtRAdsList);
  if (RotationAdsList.size() > 1 && RotationAdsList[1] != kNoNetwork && turn == kAdmob) {
    adapter->RequestAdmobInterstitial();
  }
  if (!RotationAdsList.empty() && RotationAdsList[0] != kNoNetwork && turn == kIronSource) {
    adapter->LoadIronSourceInterstitial();
  }
  // Vela is switched on by its presence anywhere in the list, not by its turn, which also makes it
  // the last fallback of the other networks' show methods. This method never switches it off
  // again.
  if (Contains(RotationAdsList, kVela)) adapter->IsEnableVelaInterstital = true;
}

// Called from several pages in a row; AdController ignores a repeated AdMob request while one is
// under way, so the calls do not pile up.
void AdManager::RequestRewardVideo() {
  AdController* adapter = AdController::instance;
  if (adapter == nullptr) return;
  // IronSource loads its videos by itself; Vela's are shown without loading.
  for (int32_t network : RotationVideoAdsList) {
    if (network == kAdmob) adapter->RequestAdmobRewardBasedVideo();
  }
  // Lets AdController fall back to Vela when neither AdMob nor IronSource has a video.
  if (Contains(RotationVideoAdsList, kVela)) adapter->IsEnableVelaReward = true;
}

void AdManager::ShowAd() {
  float now = Time::time();
  // The interval is tested again at the moment of showing, because the call was scheduled earlier
  // and another ad may have run since. With AdDelay 60 and an ad at 100, a call at 130 is dropped
  // and the turn stays where it is.
  if (AdIndexAtRAdsList < 0 || RotationAdsList.empty() || now < LastAdShownTime + static_cast<float>(AdDelay)) {
    Log::Error("------- Wait for addelay or Ads Not Activated");
    return;
  }
  int32_t network = NetworkAt(RotationAdsList, AdIndexAtRAdsList);
  Log::Info("------- ShowAd at " + std::to_string(now) + ": turn " + std::to_string(AdIndexAtRAdsList) + " of " +
            std::to_string(RotationAdsList.size()) + ", network " + std::to_string(network));
  ShowInterstitialOfNetwork(network);
  // The interval restarts and the turn moves on whether or not a network had an ad to show.
  LastAdShownTime = now;
  // AdvanceRotation counts up from this value, so it has to be 0 for the search to get its full
  // number of steps.
  RotationAdCheckCount = 0;
  setNextInterstitialAdIndex();
}

void AdManager::ShowInterstitialOfNetwork(int32_t network) {
  AdController* adapter = AdController::instance;
  // Turns away an empty slot, or a number that belongs to no network, before the adapter is looked
  // at.
  if (network != kIronSource && network != kAdmob && network != kVela) {
    Log::Error("----------- Ads Not Activated");
    return;
  }
  if (adapter == nullptr) {
    Log::Warning("------- no ad adapter: no interstitial is shown");
    return;
  }
  // The turn only chooses who is asked first: for IronSource and AdMob the adapter falls back to
  // the others if nothing is ready, while a Vela turn does so only after Vela reports a failure.
  if (network == kIronSource) adapter->ShowIronSourceInterstitial();
  if (network == kAdmob) adapter->ShowAdmobInterstitial();
  if (network == kVela) adapter->ShowVelaAd();
}

// ----- rotation --------------------------------------------------------------------------------

void AdManager::AdvanceRotation(const std::vector<int32_t>& list, int32_t& index, int32_t& checkCount) {
  // Example: with IronSource, an empty slot and Vela in the list and the index at 0, the first
  // step lands on the empty slot and the second on Vela, where it stops at index 2. The next call
  // goes to 3, which wraps to 0.
  const auto size = static_cast<int32_t>(list.size());
  // One step per network at most, so a list of empty slots stops on one of them.
  do {
    checkCount += 1;
    index += 1;
    // For an empty list this gives index 0 and the loop ends after one pass, so callers must still
    // test for an empty list.
    if (index >= size) index = 0;
  } while (size > 0 && list[static_cast<size_t>(index)] == kNoNetwork && checkCount < kRotationSteps);
}

void AdManager::setNextInterstitialAdIndex() {
  AdvanceRotation(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount);
}

void AdManager::setNextVideoAdIndex() {
  AdvanceRotation(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
}

// Starting at -1 makes the first step land on slot 0, so a filled first slot gets the first turn
// and an empty one is passed over. Each counter is reset just before its own search.
void AdManager::SetInitialAdIndex() {
  AdIndexAtRAdsList = -1;
  AdIndexAtVideoRAdsList = -1;
  RotationAdCheckCount = 0;
  setNextInterstitialAdIndex();
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
  Log::Info("------- ad rotations placed: interstitial turn " + std::to_string(AdIndexAtRAdsList) + ", video turn " +
            std::to_string(AdIndexAtVideoRAdsList));
}

// ----- rewarded videos -------------------------------------------------------------------------

void AdManager::ShowRewardVideo(int32_t coins, RewardType type) {
  // Stored before the show, because the outcome comes back later as a bare true or false, with no
  // amount or type.
  VideoRewardCoins = coins;
  VideoRewardType = type;
  // A callback left from a video that never started would otherwise take this video's outcome and
  // the player would watch for coins that never come. While a video is on screen, its own receiver
  // stays: this request is refused by the adapter anyway.
  bool videoOnScreen = AdController::instance != nullptr && AdController::instance->IsRewardVideoRequested;
  if (RewardSuccessEvent && !videoOnScreen) {
    Log::Info("------- a coin video replaces the receiver of a video that never started");
    RewardSuccessEvent = nullptr;
  }
  ShowVideoOfVideoTurn();
}

// While a receiver is stored, VideoWatchedSuccessfully gives it the outcome and leaves the coin
// rewards out.
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  RewardSuccessEvent = std::move(SuccessCallback);
  ShowVideoOfVideoTurn();
}

void AdManager::ShowVideoOfVideoTurn() {
  // Both tests are needed: -1 means that no turn was placed, while an empty list still has its
  // index at 0.
  if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) {
    Log::Warning("------- no video turn placed: no video is shown");
    return;
  }
  int32_t network = NetworkAt(RotationVideoAdsList, AdIndexAtVideoRAdsList);
  Log::Info("------- rewarded video: turn " + std::to_string(AdIndexAtVideoRAdsList) + " of " +
            std::to_string(RotationVideoAdsList.size()) + ", network " + std::to_string(network));
  // A missing adapter or an empty slot shows nothing, yet control still reaches the end, where the
  // turn moves on.
  AdController* adapter = AdController::instance;
  if (adapter == nullptr) {
    Log::Warning("------- no ad adapter: no video is shown");
  } else if (network == kIronSource) {
    adapter->ShowIronSourceRewardVideo();
  } else if (network == kAdmob) {
    adapter->ShowAdmobRewardBasedVideo();
  } else if (network == kVela) {
    adapter->ShowVelaRewardedVideoAd();
  }
  // Videos have no interval: the turn moves on at every attempt, shown or not.
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
}

// Called by AdController when a video ends. A stored receiver takes the outcome, rewarded or not,
// and is used up by it; without one the result goes to the coin rewards.
void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  Log::Info(std::string("------- video outcome: ") + (isRewarded ? "rewarded" : "not rewarded"));
  if (RewardSuccessEvent) {
    // Cleared before the call, so that a receiver asking for the next video keeps its new receiver.
    RewardVideoCallback receiver = std::move(RewardSuccessEvent);
    // A move alone does not promise an empty source, so the explicit null is what makes the
    // receiver one-time.
    RewardSuccessEvent = nullptr;
    receiver(isRewarded);
    return;
  }
  if (CallbacksController::instance == nullptr) {
    Log::Error("------- a coin video ended with no coin rewards in this run; nothing is paid");
    return;
  }
  CallbacksController::instance->VideoRewardCallback(isRewarded);
}

// ----- pop-ups ---------------------------------------------------------------------------------

bool AdManager::CheckAndDisplayPopUp(int32_t LvlNo) {
  // Without a connection neither pop-up is offered. Example: on a level in both lists, an unrated
  // game brings up rating; once rated but not yet shared, the same level brings up sharing; after
  // both, the result is false.
  if (!isWifi_OR_Data_Availble()) return false;
  // Rating comes first; sharing is offered on its levels once the player has rated.
  if (Contains(RatingPopInLevels, LvlNo) && PlayerPrefs::GetString(keys::kIsRated, "false") == "false") {
    Invoke(&AdManager::ShowRatePopUp, PopUpDelayTime);
    return true;
  }
  if (Contains(SharingPopInLevels, LvlNo) && PlayerPrefs::GetString(keys::kIsFbShared, "false") == "false") {
    Invoke(&AdManager::ShowSharePopUp, PopUpDelayTime);
    return true;
  }
  return false;
}

// True for mobile data as well as for a local network; it reads the device's reported reachability
// and sends nothing itself.
bool AdManager::isWifi_OR_Data_Availble() const {
  NetworkReachability reachability = Device::internetReachability();
  return reachability == NetworkReachability::ReachableViaCarrierDataNetwork ||
         reachability == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// ----- forwarding ------------------------------------------------------------------------------

void AdManager::ShowToast(const std::string& msg) {
  // Missing returns void, so "return Missing(...)" logs the call and leaves in one statement. The
  // forwarding methods below use the same form.
  if (WebViewController::instance == nullptr) return Missing("WebViewController.ShowToastMsg(\"" + msg + "\")");
  WebViewController::instance->ShowToastMsg(msg);
}

void AdManager::SubmitScore(int32_t score) {
  if (PlayServicesController::instance == nullptr) {
    return Missing("PlayServicesController.SubmitScoreToLB(" + std::to_string(score) + ")");
  }
  // RunActions has already filtered out scores below 1; a direct caller gets no such filter.
  PlayServicesController::instance->SubmitScoreToLB(score);
}

void AdManager::UnlockAchievements(int32_t LvlNo) {
  if (PlayServicesController::instance == nullptr) {
    return Missing("PlayServicesController.Check_UnlockAchievement(" + std::to_string(LvlNo) + ")");
  }
  PlayServicesController::instance->Check_UnlockAchievement(LvlNo);
}

void AdManager::ShowLeaderBoards() {
  if (PlayServicesController::instance == nullptr) return Missing("PlayServicesController.ShowLeaderBoards()");
  PlayServicesController::instance->ShowLeaderBoards();
}

void AdManager::ShowAchievements() {
  if (PlayServicesController::instance == nullptr) return Missing("PlayServicesController.ShowAchievements()");
  PlayServicesController::instance->ShowAchievements();
}

// Runs from a timer set by CheckAndDisplayPopUp, so the page is looked up now and not when the
// pop-up was scheduled.
void AdManager::ShowRatePopUp() {
  if (RatePage::instance == nullptr) return Missing("RatePage.Open()");
  RatePage::instance->Open();
}

void AdManager::ShowSharePopUp() {
  if (SharePage::instance == nullptr) return Missing("SharePage.Open()");
  SharePage::instance->Open();
}

void AdManager::ShowMoreGames() {
  if (WebViewController::instance == nullptr) return Missing("WebViewController.ShowMoreGames()");
  WebViewController::instance->ShowMoreGames();
}

void AdManager::ShowLCMoreGames() {
  if (LCMoreGames::instance == nullptr) return Missing("LCMoreGames.Open()");
  LCMoreGames::instance->Open();
}

void AdManager::HideLCMoreGames() {
  if (LCMoreGames::instance == nullptr) return Missing("LCMoreGames.Close()");
  LCMoreGames::instance->Close();
}

void AdManager::ShowSocialBtns() {
  if (SocialBtnsController::instance == nullptr) return Missing("SocialBtnsController.Open()");
  SocialBtnsController::instance->Open();
}

void AdManager::HideSocialBtns() {
  if (SocialBtnsController::instance == nullptr) return Missing("SocialBtnsController.Close()");
  SocialBtnsController::instance->Close();
}

// ----- social and coin operations --------------------------------------------------------------

void AdManager::FBLike(int32_t rewardCoins) {
  // The social actions below share one pattern: the amount of coins is passed on untouched, and
  // without a CallbacksController nothing is opened or paid, only logged.
  if (CallbacksController::instance == nullptr) return Missing("FBLike(" + std::to_string(rewardCoins) + ")");
  CallbacksController::instance->FBLike(rewardCoins);
}

void AdManager::TwitterFollow(int32_t rewardCoins) {
  if (CallbacksController::instance == nullptr) return Missing("TwitterFollow(" + std::to_string(rewardCoins) + ")");
  CallbacksController::instance->TwitterFollow(rewardCoins);
}

void AdManager::YoutubeSubscribe(int32_t rewardCoins) {
  if (CallbacksController::instance == nullptr) {
    return Missing("YoutubeSubscribe(" + std::to_string(rewardCoins) + ")");
  }
  CallbacksController::instance->YoutubeSubscribe(rewardCoins);
}

void AdManager::InstagramFollow(int32_t rewardCoins) {
  if (CallbacksController::instance == nullptr) {
    return Missing("InstagramFollow(" + std::to_string(rewardCoins) + ")");
  }
  CallbacksController::instance->InstagramFollow(rewardCoins);
}

bool AdManager::FacebookShare(int32_t rewardCoins) {
  // Unlike its neighbours this one returns a result, so a missing controller has to answer false:
  // no share was started.
  if (CallbacksController::instance == nullptr) {
    Missing("FacebookShare(" + std::to_string(rewardCoins) + ")");
    return false;
  }
  return CallbacksController::instance->FacebookShare(rewardCoins);
}

void AdManager::ShareIT() {
  if (CallbacksController::instance == nullptr) return Missing("ShareIT()");
  CallbacksController::instance->ShareIT();
}

void AdManager::AddCoinsWithDelay(float waitTime, int32_t coins, RewardDescType TypeofDesc) {
  if (CallbacksController::instance == nullptr) {
    // Logged as an error and not through Missing, because coins owed to the player are lost here.
    Log::Error("------- no coin rewards in this run: " + std::to_string(coins) + " coins are not paid");
    return;
  }
  CallbacksController::instance->AddCoinsWithDelay(waitTime, coins, TypeofDesc);
}

}  // namespace tf
