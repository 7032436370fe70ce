/*
 * Passes a click on its object's button to AdManager's FacebookShare together with RewardCoins; an
 * object without a Button gets no listener and stays idle.
 */
#include "game/services/rewards/FBShareHandler.h"

#include "game/services/ads/AdManager.h"
#include "platform/ui.h"

namespace tf {

void FBShareHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void FBShareHandler::BuyClicked() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- FBShareHandler: no services object in this run; the click does nothing");
    return;
  }
  AdManager::instance->FacebookShare(RewardCoins);
}

}  // namespace tf
