#include "game/services/rewards/FBShareHandler.h"

#include "game/services/rewards/CallbacksController.h"
#include "platform/ui.h"

namespace tf {

void FBShareHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void FBShareHandler::BuyClicked() {
  if (CallbacksController::instance == nullptr) {
    Log::Warning("------- FBShareHandler: no CallbacksController in this run; the click does nothing");
    return;
  }
  CallbacksController::instance->FacebookShare(RewardCoins);
}

}  // namespace tf
