#include "game/services/rewards/TwitterFollowHandler.h"

#include "game/services/rewards/CallbacksController.h"
#include "platform/ui.h"

namespace tf {

void TwitterFollowHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void TwitterFollowHandler::BuyClicked() {
  if (CallbacksController::instance == nullptr) {
    Log::Warning("------- TwitterFollowHandler: no CallbacksController in this run; the click does nothing");
    return;
  }
  CallbacksController::instance->TwitterFollow(RewardCoins);
}

}  // namespace tf
