/*
 * Fills and shows one confirmation pop-up, found through the static instance that Awake sets and
 * OnDestroy clears. Open switches the object on, writes the two text lines and starts the entrance
 * tweens. A click for another video goes to AdManager, whose callback returns the outcome to
 * OnWatchAgainOutcome; that pays through CallbacksController and closes the pop-up.
 */
#include "game/services/rewards/CoinsAddedPopUp.h"

#include "game/GameClassState.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/startup/PageSlideIn.h"
#include "platform/tween.h"

namespace tf {

CoinsAddedPopUp* CoinsAddedPopUp::instance = ClassWide(instance);

// Null and an empty string mean different things to Open: null skips the write, so the label keeps
// its text, while an empty string blanks it.
const char* CoinsAddedPopUp::ThankYouText(AdManager::RewardDescType rewardType) {
  using RDT = AdManager::RewardDescType;
  switch (rewardType) {
    case RDT::WelcomeGift:
      return nullptr;
    case RDT::WatchVideo:
      return "Thank you for Watching!";
    case RDT::Sharing:
      return "Thank you for Sharing!";
    case RDT::Rating:
      return "Thank you for Rating!";
    case RDT::Notification:
    case RDT::Other:
      return "";
  }
  return "";
}

void CoinsAddedPopUp::Awake() {
  instance = this;
  gameObject().SetActive(false);
}

void CoinsAddedPopUp::OnDestroy() {
  // The test keeps a newer pop-up registered when an older one is destroyed after it.
  if (instance == this) instance = nullptr;
}

void CoinsAddedPopUp::Open(int32_t Coins, AdManager::RewardDescType rewardType) {
  gameObject().SetActive(true);
  // For example, 50 coins for Sharing give "Thank you for Sharing!" here and "Your reward 50
  // Coins" below.
  if (const char* thanks = ThankYouText(rewardType); thanks != nullptr && Desc) Desc->text = thanks;
  if (RewardDesc) RewardDesc->text = "Your reward " + std::to_string(Coins) + " Coins";
  PlayEntrance();
}

void CoinsAddedPopUp::PlayEntrance() {
  if (PopUp) SlideInPage(*PopUp);
  if (CloseBtn) GrowInCloseButton(*CloseBtn, kCloseBtnDelay, kCloseBtnSeconds);
}

void CoinsAddedPopUp::Close() { gameObject().SetActive(false); }

void CoinsAddedPopUp::WatchVideoClick() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- no services object: no video to watch");
    return;
  }
  // The outcome arrives through a callback, so the lambda holds a Ref and tests it before use; if
  // the pop-up is gone by then, the outcome is dropped.
  Ref<CoinsAddedPopUp> self = this;
  AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
    if (CoinsAddedPopUp* popUp = self.get()) popUp->OnWatchAgainOutcome(rewarded);
  });
}

void CoinsAddedPopUp::OnWatchAgainOutcome(bool rewarded) {
  // An unwatched video leaves the pop-up open, so the player can try again.
  if (!rewarded) return;
  AdManager* ads = AdManager::instance;
  if (ads == nullptr || CallbacksController::instance == nullptr) {
    Log::Error("------- a watch-again video ended but the coin rewards are gone; nothing is paid");
    return;
  }
  // Read once, so the payment and both toasts use the same amount.
  int32_t coins = ads->RewardToWatchAnotherVideo;
  CallbacksController::instance->AddCoins(coins, AdManager::RewardDescType::WatchVideo,
                                          AdManager::RewardType::WatchVideoAgain);
  // Two toasts, the second with a capital C: the player has always seen both.
  ads->ShowToast(std::to_string(coins) + " coins added successfully");
  Close();
  ads->ShowToast(std::to_string(coins) + " Coins added successfully");
}

}  // namespace tf
