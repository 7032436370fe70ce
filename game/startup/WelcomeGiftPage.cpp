/*
 * Shows the gift page, pays on a claim and then moves the start-up on. claimBtnClick needs both
 * CallbacksController and AdManager to pay, but goes on to Close either way. Close hides the page
 * and asks AdManager to load the first scene.
 */
#include "game/startup/WelcomeGiftPage.h"

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/startup/PageSlideIn.h"

namespace tf {

WelcomeGiftPage* WelcomeGiftPage::instance = ClassWide(instance);

void WelcomeGiftPage::Awake() {
  instance = this;
  // Hidden from the start; the instance set above is how Open can still be reached.
  gameObject().SetActive(false);
}

void WelcomeGiftPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void WelcomeGiftPage::Open() {
  Log::Info("----------- welcomegift open");
  gameObject().SetActive(true);
  if (PopUp) SlideInPage(*PopUp);
}

void WelcomeGiftPage::claimBtnClick() {
  // The amount comes from AdManager and the payment goes through CallbacksController, so either
  // one missing means that no coins are added.
  if (CallbacksController::instance != nullptr && AdManager::instance != nullptr) {
    CallbacksController::instance->AddCoins(AdManager::instance->WelcomeGiftReward,
                                            AdManager::RewardDescType::WelcomeGift, AdManager::RewardType::WelcomeGift);
  } else {
    Log::Error("the welcome gift cannot be paid: the coin rewards or the services object are missing");
  }
  // A second tap while the page closes must not pay twice.
  if (ClaimBtn) ClaimBtn->interactable = false;
  Close();
}

void WelcomeGiftPage::Close() {
  gameObject().SetActive(false);
  if (AdManager::instance != nullptr) AdManager::instance->LoadFirstScene();
}

}  // namespace tf
