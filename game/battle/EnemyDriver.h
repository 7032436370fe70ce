#pragma once
// The enemy tank's driver: the vehicle package's chasing driver with the battle's rules on its
// obstacle rays. The wide right ray is the firing ray: the player caught in it becomes the
// turret's target and gets a rocket; other rays that touch the player arm the ramming damage the
// player's tank takes on the next knock.

#include "platform/vehicle_controller.h"

namespace tf {

class AiLauncher;
class PlayerController;

class EnemyDriver : public VehicleAiDriver {
 protected:
  void OnObstacleRay(ObstacleRay ray, const RaycastHit* hit) override;

 private:
  void FiringRay(const RaycastHit& hit);
  // Arms the player tank's ramming damage (the tank tagged "PlayerCar").
  static void ArmRamming(PlayerController* player);
  PlayerController* PlayerTank() const;
};

}  // namespace tf
