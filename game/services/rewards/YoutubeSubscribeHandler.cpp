/*
 * Forwards a click on its object's button to AdManager's YoutubeSubscribe with its RewardCoins;
 * the instance is tested on each click, and a missing one only causes a warning.
 */
#include "game/services/rewards/YoutubeSubscribeHandler.h"

#include "game/services/ads/AdManager.h"
#include "platform/ui.h"

namespace tf {

void YoutubeSubscribeHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void YoutubeSubscribeHandler::BuyClicked() {
  if (AdManager::instance == nullptr) {
    Log::Warning("------- YoutubeSubscribeHandler: no services object in this run; the click does nothing");
    return;
  }
  AdManager::instance->YoutubeSubscribe(RewardCoins);
}

}  // namespace tf
