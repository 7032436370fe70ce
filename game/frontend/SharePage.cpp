#include "game/frontend/SharePage.h"

#include "game/services/ads/AdManager.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/startup/PageSlideIn.h"
#include "platform/prefs.h"
#include "platform/tween.h"

namespace tf {

SharePage* SharePage::instance = nullptr;

void SharePage::Awake() {
  instance = this;
  gameObject().SetActive(false);
}

void SharePage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void SharePage::Open() {
  gameObject().SetActive(true);
  if (Desc && AdManager::instance != nullptr && !AdManager::instance->ShareDesc.empty()) {
    Desc->text = AdManager::instance->ShareDesc;
  }
  if (PopUp) SlideInPage(*PopUp);
  if (CloseBtn) {
    Tween::Cancel(*CloseBtn);
    CloseBtn->transform().SetLocalScale(Vector3::one());
    Tween::ScaleFrom(*CloseBtn, Vector3{0, 0, 1}, kCloseBtnSeconds).SetDelay(kCloseBtnDelay).SetEase(Ease::Spring);
  }
}

void SharePage::ShareClick() {
  bool first = PlayerPrefs::GetString(kIsFBSharedKey, "false") != "true";
  PlayerPrefs::SetString(kIsFBSharedKey, "true");
  CallbacksController* callbacks = CallbacksController::instance;
  if (callbacks == nullptr) {
    Log::Error("sharing is not available: the coin rewards are missing");
  } else {
    // The share itself pays nothing; the page's bonus below does, once.
    callbacks->FacebookShare(0);
    int32_t coins = AdManager::instance != nullptr ? AdManager::instance->ShareCoins : 0;
    if (coins > 0 && first) callbacks->AddCoinsWithDelay(kBonusDelay, coins, AdManager::RewardDescType::Sharing);
  }
  Close();
}

void SharePage::Close() { gameObject().SetActive(false); }

}  // namespace tf
