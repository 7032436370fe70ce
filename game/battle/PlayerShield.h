#pragma once
// The player's timed shield: up for 10 seconds per use, while the level's shields last. While it is
// up, enemy rockets and ramming do the tank no harm.

#include <cstdint>

#include "platform/audio.h"
#include "platform/engine.h"

namespace tf {

class PlayerShield : public Component {
 public:
  static constexpr float kShieldTime = 10.0f;

  Ref<Object> carShield;
  Ref<AudioSource> shieldDownSound;  // may be empty
  int32_t shieldCount = 2;

  void Shield();
  void DeactivateShield();
};

}  // namespace tf
