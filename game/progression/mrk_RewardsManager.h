#pragma once
// The rank rewards: XP bonuses tied to reaching a rank, each granted once. The manager lives on the
// menu's "RewardsManagerSyncObject" and survives scene changes, so the battle finds it. Each reward's
// name is also its preference key: 1 once granted, 0 or absent while it can still be earned.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace tf {

class mrk_RewardsManager : public Component {
 public:
  static constexpr const char* kSyncObjectName = "RewardsManagerSyncObject";

  // The last reward added.
  std::string name;
  std::string rewardInfo;
  int32_t rank = 0;
  int32_t reward = 0;
  // The XP bonus of the last grant test.
  int32_t rewardAmount = 0;
  // One reward per index: title (and key), description, rank that earns it, XP bonus.
  std::vector<std::string> rewardNameList;
  std::vector<std::string> rewardDescriptionList;
  std::vector<int32_t> rewardRankList;
  std::vector<int32_t> rewardAmountList;

  // The reward names of the manager that started last; what a fresh start or a prestige reopens.
  static std::vector<std::string> rewardActiveList;

  void Awake() override;
  void Start() override;

  // Grants every open reward whose rank the saved rank has reached (the first listed for each
  // rank); `rewardAmount` becomes the bonus of the rewards granted by this call.
  void CheckForReward();
  void AddReward(const std::string& _name, const std::string& _rewardInfo, int32_t _rank, int32_t _reward);
  void RemoveReward(int32_t index);
  // Stores 0 under every name of the active list.
  static void ResetActiveRewards();

 private:
  void Grant(size_t index);
  size_t FirstIndexOfRank(int32_t rankValue) const;
};

}  // namespace tf
