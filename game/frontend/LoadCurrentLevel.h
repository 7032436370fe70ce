#pragma once
// One level card of the level-selection page: shows its lock image while the level is locked.

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class LoadCurrentLevel : public Component {
 public:
  int32_t levelNum = 1;  // the card's level number, 1-based
  Ref<Object> lockImg;

  // The card that started most recently.
  static LoadCurrentLevel* instance;

  void Start() override;
  void OnDestroy() override;
  // Shows the lock image exactly while the card's level is locked.
  void Lockcheck();

  static bool IsLevelUnlocked(int32_t levelNumber);
};

}  // namespace tf
