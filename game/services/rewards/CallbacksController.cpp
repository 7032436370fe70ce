#include "game/services/rewards/CallbacksController.h"

#include <string>

#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {

CallbacksController* CallbacksController::instance = nullptr;

void CallbacksController::Awake() { instance = this; }

void CallbacksController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool CallbacksController::ShowsConfirmation(AdManager::RewardType rewardType) {
  // The welcome gift has its own page, and a second video is thanked by the pop-up already open.
  return rewardType != AdManager::RewardType::WelcomeGift && rewardType != AdManager::RewardType::WatchVideoAgain;
}

void CallbacksController::AddCoins(int32_t coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
  PlayerPrefs::SetInt(GameData::totalMoney, PlayerPrefs::GetInt(GameData::totalMoney, 0) + coins);
  if (!ShowsConfirmation(rewardType)) return;
  Log::Info("------- coins added: " + std::to_string(coins) + " (text kind " +
            std::to_string(static_cast<int32_t>(rewardDescType)) + "); the confirmation pop-up is not built yet");
}

}  // namespace tf
