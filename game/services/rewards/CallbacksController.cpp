/*
 * Brings coin payments together in AddCoins, which saves the new balance before it tries to show
 * anything. A finished video reaches it directly, with the type and amount held by AdManager,
 * while follow and share bonuses go through a coroutine that waits first. The four follow methods
 * differ only in the network they hand to Follow. The pop-up, the web view and AdManager are found
 * through their static instances at the time of each call and tested for null, since any of them
 * may be absent.
 */
#include "game/services/rewards/CallbacksController.h"

#include <limits>
#include <string>

#include "game/GameClassState.h"
#include "game/services/crosspromo/WebViewController.h"
#include "game/services/rewards/CoinsAddedPopUp.h"
#include "game/state/GameData.h"
#include "platform/device.h"
#include "platform/prefs.h"

namespace tf {

CallbacksController* CallbacksController::instance = ClassWide(instance);

void CallbacksController::Awake() { instance = this; }

void CallbacksController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool CallbacksController::ShowsConfirmation(AdManager::RewardType rewardType) {
  // The welcome gift has its own page, and a second video is thanked by the pop-up already open.
  return rewardType != AdManager::RewardType::WelcomeGift && rewardType != AdManager::RewardType::WatchVideoAgain;
}

void CallbacksController::AddCoins(int32_t coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
  // Summed wide and held at the ends of the stored range: a balance must never wrap around.
  int64_t sum = static_cast<int64_t>(PlayerPrefs::GetInt(GameData::totalMoney, 0)) + coins;
  // A balance of 2147483600 plus 100 stops at 2147483647 instead of turning negative. The lower
  // end matters too, because coins may be negative.
  if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) sum = std::numeric_limits<int32_t>::min();
  // Saved before the pop-up is considered, so a missing pop-up cannot cost the player the coins.
  PlayerPrefs::SetInt(GameData::totalMoney, static_cast<int32_t>(sum));
  Log::Info("------- coins added: " + std::to_string(coins) + ", balance " + std::to_string(sum));
  if (!ShowsConfirmation(rewardType)) return;
  if (CoinsAddedPopUp::instance == nullptr) {
    Log::Warning("------- no confirmation pop-up in this run; the coins are paid without it");
    return;
  }
  CoinsAddedPopUp::instance->Open(coins, rewardDescType);
}

// Only the Coins type pays here. Double-coins and resume videos are settled by their own page's
// callback, so paying them here as well could reward one video twice; other types end without a
// log line.
void CallbacksController::VideoRewardCallback(bool isRewarded) {
  if (!isRewarded) return;
  AdManager* ads = AdManager::instance;
  if (ads == nullptr) {
    Log::Error("------- a coin video ended but the services object is gone; nothing is paid");
    return;
  }
  switch (ads->VideoRewardType) {
    case AdManager::RewardType::Coins:
      AddCoins(ads->VideoRewardCoins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
      break;
    case AdManager::RewardType::DoubleCoins:
      Log::Info("------- double-coins video ended without its page's callback; nothing is paid");
      break;
    case AdManager::RewardType::Resume:
      Log::Info("------- resume video ended without its page's callback; nothing is paid");
      break;
    default:
      break;
  }
}

void CallbacksController::AddCoinsWithDelay(float waitTime, int32_t coins, AdManager::RewardDescType TypeofDesc) {
  // The coroutine is started on this component, and the bonus reaches the balance only when the
  // wait has ended.
  StartCoroutine(AddCoinsAfter(waitTime, coins, TypeofDesc));
}

Routine CallbacksController::AddCoinsAfter(float waitTime, int32_t coins, AdManager::RewardDescType TypeofDesc) {
  co_await WaitForSeconds{waitTime};
  // Passes the Coins type, so a delayed payment is confirmed by the pop-up like a direct one.
  AddCoins(coins, TypeofDesc, AdManager::RewardType::Coins);
}

const std::string& CallbacksController::PageUrl(SocialNetwork network) const {
  switch (network) {
    case SocialNetwork::Facebook:
      return FacebookPageUrl;
    case SocialNetwork::Youtube:
      return YoutubeChannelUrl;
    case SocialNetwork::Twitter:
      return TwitterProfileUrl;
    case SocialNetwork::Instagram:
      return InstagramProfileUrl;
  }
  // Reached only by a value outside the listed networks; every path has to return a reference to a
  // member that outlives the call.
  return FacebookPageUrl;
}

void CallbacksController::Follow(SocialNetwork network, int32_t rewardCoins) {
  const std::string& url = PageUrl(network);
  if (url.empty()) {
    Log::Warning(std::string("------- no page address set for ") + SocialNetworkName(network) + "; nothing is opened");
  } else {
    Device::OpenURL(url);
  }
  // Opening the page is all the bonus asks for: nothing can tell whether the player followed.
  PlayerPrefs::SetString(SocialUsedKey(network), "true");
  if (rewardCoins > 0) AddCoinsWithDelay(kSocialBonusDelay, rewardCoins, AdManager::RewardDescType::Sharing);
}

void CallbacksController::FBLike(int32_t rewardCoins) { Follow(SocialNetwork::Facebook, rewardCoins); }
void CallbacksController::YoutubeSubscribe(int32_t rewardCoins) { Follow(SocialNetwork::Youtube, rewardCoins); }
void CallbacksController::TwitterFollow(int32_t rewardCoins) { Follow(SocialNetwork::Twitter, rewardCoins); }
void CallbacksController::InstagramFollow(int32_t rewardCoins) { Follow(SocialNetwork::Instagram, rewardCoins); }

// True means that the share went through, not that coins have been paid: with a positive reward
// they arrive after the delay. Unlike Follow, it does not mark the network as used.
bool CallbacksController::FacebookShare(int32_t rewardCoins) {
  std::string shareUrl = AdManager::instance != nullptr ? AdManager::instance->ShareUrl : "";
  if (WebViewController::instance == nullptr) {
    Log::Warning("------- no web view in this run: the game's link is not shared and nothing is paid");
    return false;
  }
  // The result is tested before any bonus is started, because a delayed payment is not called back
  // once it is under way.
  if (!WebViewController::instance->FBShare(shareUrl)) {
    Log::Warning("------- the share did not go through; nothing is paid");
    return false;
  }
  if (rewardCoins > 0) AddCoinsWithDelay(kSocialBonusDelay, rewardCoins, AdManager::RewardDescType::Sharing);
  return true;
}

void CallbacksController::ShareIT() {
  if (WebViewController::instance == nullptr) {
    Log::Warning("------- no web view in this run: nothing is shared");
    return;
  }
  WebViewController::instance->ShareIt(static_cast<int32_t>(AdManager::RewardDescType::Sharing));
}

}  // namespace tf
