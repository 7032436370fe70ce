/*
 * Shows the menu-ad picture after a delay, fading it in and growing the close button later. Awake
 * leaves the page hidden, Open schedules showMenuAd, and a click opens the link and closes the
 * page. The picture itself comes from AdManager through SetMenuAdTexture.
 */
#include "game/services/crosspromo/MenuAdPage.h"

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/PromoLinks.h"
#include "game/startup/PageSlideIn.h"
#include "platform/tween.h"

namespace tf {

MenuAdPage* MenuAdPage::instance = ClassWide(instance);

void MenuAdPage::Awake() {
  instance = this;
  gameObject().SetActive(false);
}

void MenuAdPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MenuAdPage::Open() {
  Log::Info("------- menu ad page open");
  float delay = AdManager::instance != nullptr ? AdManager::instance->menuAdDelay : 1.0f;
  Invoke(&MenuAdPage::showMenuAd, delay);
}

void MenuAdPage::showMenuAd() {
  gameObject().SetActive(true);
  if (MenuAdImg) {
    // The picture fades in on real time, so a paused game does not hold it back.
    MenuAdImg->color.a = 0;
    Tween::Fade(MenuAdImg->gameObject(), 1.0f, kFadeSeconds).SetUseRealTime();
  }
  if (CloseBtn) GrowInCloseButton(*CloseBtn, kCloseBtnDelay, kCloseBtnSeconds);
}

void MenuAdPage::MenuAdClick() {
  std::string link = AdManager::instance != nullptr ? AdManager::instance->MenuAdLinkTo : "";
  Log::Info("------- menu ad link " + link);
  // The result is not tested: the page closes even when the link is refused.
  PromoLinks::OpenLink(link, "menu ad link");
  Close();
}

void MenuAdPage::Close() {
  // A Close during the delay must also drop the pending call, or the page would appear afterwards.
  CancelInvoke(&MenuAdPage::showMenuAd);
  gameObject().SetActive(false);
}

void MenuAdPage::SetMenuAdTexture() {
  if (MenuAdImg && AdManager::instance != nullptr) MenuAdImg->texture = AdManager::instance->menuAdImg;
}

}  // namespace tf
