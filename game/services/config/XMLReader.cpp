#include "game/services/config/XMLReader.h"

#include "game/services/ads/AdManager.h"
#include "game/services/crosspromo/MenuAdPage.h"
#include "game/startup/WelcomeGiftPage.h"
#include "platform/prefs.h"

namespace tf {

XMLReader* XMLReader::instance = nullptr;

void XMLReader::Awake() { instance = this; }

void XMLReader::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void XMLReader::Start() {
  std::string categoryUrl = AdManager::instance ? AdManager::instance->MenuAdUrl : "";
  Log::Info("------- configuration documents are not downloaded in this build (category document " + categoryUrl + ")");
}

void XMLReader::MenuAdPictureArrived(std::shared_ptr<Picture> picture) {
  AdManager* ads = AdManager::instance;
  if (ads == nullptr || !picture) return;
  ads->menuAdImg = std::move(picture);
  if (MenuAdPage::instance != nullptr) MenuAdPage::instance->SetMenuAdTexture();
  bool giftOnScreen = WelcomeGiftPage::instance != nullptr && WelcomeGiftPage::instance->gameObject().activeSelf();
  if (!giftOnScreen && PlayerPrefs::GetString("IsGotWelcomeGift") == "true") ads->OpenMenuScene(0, true);
}

}  // namespace tf
