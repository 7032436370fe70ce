/*
 * Turns a click on its object's button into AdManager's ShowLeaderBoards call; without an
 * AdManager instance the click leaves only a warning in the log.
 */
#include "game/services/rewards/ShowLBHandler.h"

#include "game/services/ads/AdManager.h"
#include "platform/ui.h"

namespace tf {

void ShowLBHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void ShowLBHandler::BuyClicked() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- ShowLBHandler: no AdManager in this run; the click does nothing");
    return;
  }
  AdManager::instance->ShowLeaderBoards();
}

}  // namespace tf
