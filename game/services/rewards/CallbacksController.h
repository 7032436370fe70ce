#pragma once
// Pays coin rewards into the player's balance and thanks the player with the confirmation pop-up;
// turns the outcome of a coin video into coins; opens the maker's social pages and pays their
// bonuses a moment later. It lives on a long-lived object, so a bonus still on its way when the
// scene changes is paid all the same.

#include <cstdint>
#include <string>

#include "game/services/ads/AdManager.h"
#include "game/services/rewards/SocialNetworks.h"
#include "platform/engine.h"

namespace tf {

class CallbacksController : public Component {
 public:
  // Seconds between opening a social page and paying its bonus, so the player sees it on return.
  static constexpr float kSocialBonusDelay = 2.0f;

  // The maker's pages that the follow bonuses open (set with the scene's tuning).
  std::string FacebookPageUrl;
  std::string YoutubeChannelUrl;
  std::string TwitterProfileUrl;
  std::string InstagramProfileUrl;

  static CallbacksController* instance;

  void Awake() override;
  void OnDestroy() override;

  void AddCoins(int32_t coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);
  // A video that ended with no callback of its own pays what the services object promised for it.
  void VideoRewardCallback(bool isRewarded);
  // Pays `coins` after waitTime seconds of game time (so not while the game is paused).
  void AddCoinsWithDelay(float waitTime, int32_t coins, AdManager::RewardDescType TypeofDesc);

  // Each opens the network's page, marks the network as used and pays rewardCoins (when above 0)
  // a moment later. They pay on every call: the social panel is what offers each network once.
  void FBLike(int32_t rewardCoins);
  void YoutubeSubscribe(int32_t rewardCoins);
  void TwitterFollow(int32_t rewardCoins);
  void InstagramFollow(int32_t rewardCoins);
  // Shares the game's link, then pays rewardCoins (when above 0) a moment later. False when the
  // share call failed: nothing is paid then.
  bool FacebookShare(int32_t rewardCoins);
  // The device's own share sheet; pays nothing.
  void ShareIT();

 private:
  static bool ShowsConfirmation(AdManager::RewardType rewardType);
  const std::string& PageUrl(SocialNetwork network) const;
  void Follow(SocialNetwork network, int32_t rewardCoins);
  Routine AddCoinsAfter(float waitTime, int32_t coins, AdManager::RewardDescType TypeofDesc);
};

}  // namespace tf
