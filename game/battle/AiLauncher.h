#pragma once
// An enemy tank's rocket launcher: the turret swings onto what the driver's firing ray caught, and
// a rocket leaves the muzzle for every one in stock. The stock is refilled slowly: a second after
// the tank appears and 35 seconds after every shot it is set to one rocket (none in the first
// level, where enemies fire only what they pick up).

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class AiLauncher : public Component {
 public:
  static constexpr float kFirstLoadDelay = 1.0f;
  static constexpr float kReloadTime = 35.0f;

  Ref<Object> turret;
  Ref<Object> turretBase;
  Ref<Object> target;  // what the turret tracks; written by the enemy driver
  ObjectTemplate rocketTemplate;
  Ref<Object> rocketPosition;  // the muzzle: where new rockets start and which way they fly
  float speed = 2;             // turret turn rate, radians per second
  int32_t bullet = 0;          // rockets ready to fire

  void Awake() override;
  void Start() override;
  void Update() override;

  // Sets the stock to the level's reload (it assigns, it does not add).
  void AssignBullet();
  // Fires one rocket when one is in stock; each shot schedules its own reload.
  void Shoot();

 private:
  void AimTurret();
};

}  // namespace tf
