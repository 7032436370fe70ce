#include "game/frontend/SharePage.h"

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/startup/PageSlideIn.h"
#include "game/state/SavedKeys.h"
#include "platform/prefs.h"

namespace tf {

SharePage* SharePage::instance = ClassWide(instance);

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
  if (CloseBtn) GrowInCloseButton(*CloseBtn, kCloseBtnDelay, kCloseBtnSeconds);
}

void SharePage::ShareClick() {
  bool first = PlayerPrefs::GetString(keys::kIsFbShared, "false") != "true";
  PlayerPrefs::SetString(keys::kIsFbShared, "true");
  AdManager* ads = AdManager::instance;
  if (ads == nullptr) {
    Log::Error("sharing is not available: the services object is missing");
    return;
  }
  // The share itself pays nothing; the page's bonus below does, once. A share call that fails
  // pays nothing and leaves the page open, so the player can try again.
  if (!ads->FacebookShare(0)) return;
  if (ads->ShareCoins > 0 && first)
    ads->AddCoinsWithDelay(kBonusDelay, ads->ShareCoins, AdManager::RewardDescType::Sharing);
  Close();
}

void SharePage::Close() { gameObject().SetActive(false); }

}  // namespace tf
