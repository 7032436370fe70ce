/*
 * Forwards a click on its object's button to AdManager's TwitterFollow, handing over RewardCoins;
 * when no AdManager instance exists, the click is logged and dropped.
 */
#include "game/services/rewards/TwitterFollowHandler.h"

#include "game/services/ads/AdManager.h"
#include "platform/ui.h"

namespace tf {

void TwitterFollowHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void TwitterFollowHandler::BuyClicked() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- TwitterFollowHandler: no services object in this run; the click does nothing");
    return;
  }
  AdManager::instance->TwitterFollow(RewardCoins);
}

}  // namespace tf
