#include "game/services/rewards/InstagramFollowHandler.h"

#include "game/services/rewards/CallbacksController.h"
#include "platform/ui.h"

namespace tf {

void InstagramFollowHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void InstagramFollowHandler::BuyClicked() {
  if (CallbacksController::instance == nullptr) {
    Log::Warning("------- InstagramFollowHandler: no CallbacksController in this run; the click does nothing");
    return;
  }
  CallbacksController::instance->InstagramFollow(RewardCoins);
}

}  // namespace tf
