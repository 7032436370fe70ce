#include "game/services/rewards/FBLikeHandler.h"

#include "game/services/rewards/CallbacksController.h"
#include "platform/ui.h"

namespace tf {

void FBLikeHandler::Awake() {
  if (Button* button = GetComponent<Button>()) button->onClick.AddListener([this] { BuyClicked(); });
}

void FBLikeHandler::BuyClicked() {
  if (CallbacksController::instance == nullptr) {
    Log::Warning("------- FBLikeHandler: no CallbacksController in this run; the click does nothing");
    return;
  }
  CallbacksController::instance->FBLike(RewardCoins);
}

}  // namespace tf
