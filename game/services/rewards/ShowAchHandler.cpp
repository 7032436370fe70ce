/*
 * Turns a click on its object's button into AdManager's ShowAchievements call, looking up the
 * instance at click time and logging a warning if there is none.
 */
#include "game/services/rewards/ShowAchHandler.h"

#include "game/services/ads/AdManager.h"
#include "platform/ui.h"

namespace tf {

void ShowAchHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void ShowAchHandler::BuyClicked() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- ShowAchHandler: no AdManager in this run; the click does nothing");
    return;
  }
  AdManager::instance->ShowAchievements();
}

}  // namespace tf
