#pragma once
// The battle's follow camera: whatever it is handed, it follows the tank the player chose. The gun
// shoots through the centre of its view, so the view is set low and looks far down-range: the
// centre line then runs from just over the tank's own turret to the ground far ahead, and meets an
// enemy tank (hull or turret) at any range from contact out to aimAhead. Heights count from the
// bottom of the tank's hull, so every tank in the garage gets the same line.

#include "platform/tank_controller.h"

namespace tf {

class BattleCamera : public TankCamera {
 public:
  float eyeHeight = 2.15f;  // the camera's height over the bottom of the hull
  float aimAhead = 60;      // units ahead of the tank at which the centre of the view comes down...
  float aimHeight = 0.15f;  // ...to this height over the bottom of the hull

  void Start() override;
  void LateUpdate() override;

 protected:
  Object* ChooseTarget(Object* offered) override;

 private:
  // How far the target's origin sits over the bottom of its hull (its root box's half height).
  float RideHeight() const;
};

}  // namespace tf
