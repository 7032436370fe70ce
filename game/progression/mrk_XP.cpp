#include "game/progression/mrk_XP.h"

#include "game/progression/mrk_RewardsManager.h"
#include "game/progression/mrk_SessionXP.h"

namespace tf {

void mrk_XP::Start() {
  Engine& engine = gameObject().engine();
  sessionXP = engine.FindObjectOfType<mrk_SessionXP>();
  rewardsManager = engine.FindObjectOfType<mrk_RewardsManager>();
}

void mrk_XP::XpReward() {
  ++awardCount_;
  int32_t amount = AmountWithRewards();
  mrk_SessionXP* session = sessionXP.get();
  if (session == nullptr) session = gameObject().engine().FindObjectOfType<mrk_SessionXP>();
  if (session == nullptr) {
    Log::Warning("no XP session in this scene; an award of " + std::to_string(amount) + " XP is lost");
    return;
  }
  session->xpAmount = amount;
  session->xpMultiplier = xpMultiplier;
  session->AddXP();
}

bool mrk_XP::RewardsObjectPresent() const {
  if (const mrk_RewardsManager* known = rewardsManager.get()) {
    const Object& object = known->gameObject();
    if (object.activeInHierarchy() && !object.isDestroyed() && object.name() == mrk_RewardsManager::kSyncObjectName)
      return true;
  }
  return gameObject().engine().FindObject(mrk_RewardsManager::kSyncObjectName) != nullptr;
}

int32_t mrk_XP::AmountWithRewards() {
  Engine& engine = gameObject().engine();
  if (!RewardsObjectPresent()) {
    Log::Error(kMissingRewardsManager);
    return xpAmount;
  }
  mrk_RewardsManager* manager = rewardsManager.get();
  if (manager == nullptr) {
    manager = engine.FindObjectOfType<mrk_RewardsManager>();
    rewardsManager = manager;
  }
  if (manager == nullptr) return xpAmount;
  // The grant test comes first, so a reward reached at this rank pays into this very award.
  manager->CheckForReward();
  // The bonus stays in the award for the rest of the battle: every later hit is worth it too.
  xpAmount += manager->rewardAmount;
  return xpAmount;
}

}  // namespace tf
