#pragma once
// Pays coin rewards into the player's balance. The confirmation pop-up and the coin videos come
// with the coin-rewards pages; until then a reward that would show the pop-up only logs it.

#include <cstdint>

#include "game/services/ads/AdManager.h"
#include "platform/engine.h"

namespace tf {

class CallbacksController : public Component {
 public:
  static CallbacksController* instance;

  void Awake() override;
  void OnDestroy() override;

  void AddCoins(int32_t coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);

 private:
  static bool ShowsConfirmation(AdManager::RewardType rewardType);
};

}  // namespace tf
