/*
 * Sends a click on its object's button to AdManager's InstagramFollow with RewardCoins as the
 * amount; with no AdManager instance it logs a warning and returns.
 */
#include "game/services/rewards/InstagramFollowHandler.h"

#include "game/services/ads/AdManager.h"
#include "platform/ui.h"

namespace tf {

void InstagramFollowHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void InstagramFollowHandler::BuyClicked() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- InstagramFollowHandler: no services object in this run; the click does nothing");
    return;
  }
  AdManager::instance->InstagramFollow(RewardCoins);
}

}  // namespace tf
