#include "game/services/rewards/YoutubeSubscribeHandler.h"

#include "game/services/rewards/CallbacksController.h"
#include "platform/ui.h"

namespace tf {

void YoutubeSubscribeHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void YoutubeSubscribeHandler::BuyClicked() {
  if (CallbacksController::instance == nullptr) {
    Log::Warning("------- YoutubeSubscribeHandler: no CallbacksController in this run; the click does nothing");
    return;
  }
  CallbacksController::instance->YoutubeSubscribe(RewardCoins);
}

}  // namespace tf
