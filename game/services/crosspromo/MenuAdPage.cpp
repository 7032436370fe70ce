#include "game/services/crosspromo/MenuAdPage.h"

namespace tf {

MenuAdPage* MenuAdPage::instance = nullptr;

void MenuAdPage::Awake() {
  instance = this;
  gameObject().SetActive(false);
}

void MenuAdPage::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MenuAdPage::Open() {
  Log::Info("------- menu ad page open");
  gameObject().SetActive(true);
}

void MenuAdPage::SetMenuAdTexture() { Log::Info("------- menu ad picture set"); }

}  // namespace tf
