#pragma once
// A list of the ranks with their pictures that marks every rank the player holds. Building the list
// pays 500 coins per held rank, each time a list is built (once per start of the component).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {

class PlayerRank : public Component {
 public:
  static constexpr int32_t kCoinsPerRank = 500;

  std::vector<std::string> mystrings;  // row i stands for rank i + 1
  std::vector<std::shared_ptr<Picture>> imgs;
  std::vector<std::shared_ptr<Picture>> RewardImg;      // scene dressing
  std::vector<std::shared_ptr<Picture>> fiveRewardImg;  // the held-rank mark of each row
  ObjectTemplate myObj;  // a row: child 0 a text, child 1 an image, child 2 the held-rank mark
  std::vector<Ref<Object>> mygameobjectList;
  Ref<Object> content;

  void Start() override;
  void SetPlayerMedalObj();

 private:
  void BuildRow(size_t index);
  void MarkHeldRanks(int32_t rank);
  int32_t HeldRanks(int32_t savedRank) const;
};

}  // namespace tf
