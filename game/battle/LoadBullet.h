#pragma once
// The reload indicator of the HUD: after a shot it empties, then fills over two seconds of game
// time (its own pace, whatever the gun's reload time).

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class LoadBullet : public Component {
 public:
  static constexpr float kFillPerSecond = 0.5f;

  Ref<Image> progressFillImg;
  bool isPrelf = false;

  static LoadBullet* instance;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Empties the indicator (a rocket was spent).
  void Empty();
};

}  // namespace tf
