/*
 * Shows and hides the page a player sees after a crash. Open lets AdManager run its PreLF actions,
 * then sets up the buttons and text and starts the entrance tweens. Close hides the page and hands
 * over to GameManager's CallLfDelay, while the two other buttons only hide it.
 */
#include "game/services/rewards/PreLFPage.h"

#include "game/GameClassState.h"
#include "game/battle/GameManager.h"
#include "game/services/ads/AdManager.h"
#include "game/startup/PageSlideIn.h"
#include "platform/tween.h"

namespace tf {
namespace {

void SetShown(const Ref<Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

PreLFPage* PreLFPage::instance = ClassWide(instance);

void PreLFPage::Awake() {
  instance = this;
  // Hidden until a level's failure flow opens it.
  gameObject().SetActive(false);
}

void PreLFPage::OnDestroy() {
  // Leaves the instance alone if another page has registered itself since.
  if (instance == this) instance = nullptr;
}

void PreLFPage::Open() {
  if (AdManager::instance != nullptr) AdManager::instance->RunActions(AdManager::PageType::PreLF, 1, 0);
  gameObject().SetActive(true);
  // The buttons keep their state between openings, so both are set each time: the page ends up
  // with the watch button shown and the continue button hidden.
  SetShown(ContinueBtn, false);
  SetShown(WatchToContinueBtn, false);
  if (Desc) Desc->text = "You Crashed";
  SetShown(WatchToContinueBtn, true);
  if (PopUp) SlideInPage(*PopUp);
  if (CloseBtn) GrowInCloseButton(*CloseBtn, kCloseBtnDelay, kCloseBtnSeconds);
}

void PreLFPage::Hide() { gameObject().SetActive(false); }

void PreLFPage::Close() {
  // Hiding comes before the GameManager test, so the page goes away even in a scene without a
  // match.
  Hide();
  if (GameManager::instance == nullptr) {
    Log::Warning("------- no match in this scene: no level-failed page to open");
    return;
  }
  GameManager::instance->CallLfDelay();
}

void PreLFPage::WatchVideoBtnClick() { Hide(); }

void PreLFPage::ContinueBtnClick() { Hide(); }

}  // namespace tf
