/*
 * Connects the button on its own object to AdManager's FBLike with the RewardCoins set here; the
 * instance is looked up at each click, and without one the click only logs.
 */
#include "game/services/rewards/FBLikeHandler.h"

#include "game/services/ads/AdManager.h"
#include "platform/ui.h"

namespace tf {

void FBLikeHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void FBLikeHandler::BuyClicked() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- FBLikeHandler: no services object in this run; the click does nothing");
    return;
  }
  AdManager::instance->FBLike(RewardCoins);
}

}  // namespace tf
