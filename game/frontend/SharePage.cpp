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
  // Taken before the share writes the flag, so a retry after a failed share still pays.
  bonusDue_ = PlayerPrefs::GetString(keys::kIsFbShared, "false") != "true";
  gameObject().SetActive(true);
  if (Desc && AdManager::instance != nullptr && !AdManager::instance->ShareDesc.empty()) {
    Desc->text = AdManager::instance->ShareDesc;
  }
  if (PopUp) SlideInPage(*PopUp);
  if (CloseBtn) GrowInCloseButton(*CloseBtn, kCloseBtnDelay, kCloseBtnSeconds);
}

void SharePage::ShareClick() {
  PlayerPrefs::SetString(keys::kIsFbShared, "true");
  AdManager* ads = AdManager::instance;
  if (ads == nullptr) {
    Log::Error("sharing is not available: the services object is missing");
    return;
  }
  // The share itself pays nothing; the page's bonus below does, once. A share call that fails
  // pays nothing and leaves the page open, so the player can try again and be paid then.
  if (!ads->FacebookShare(0)) return;
  if (ads->ShareCoins > 0 && bonusDue_)
    ads->AddCoinsWithDelay(kBonusDelay, ads->ShareCoins, AdManager::RewardDescType::Sharing);
  bonusDue_ = false;
  Close();
}

void SharePage::Close() { gameObject().SetActive(false); }

}  // namespace tf
