#pragma once
// The battle's follow camera: whatever it is handed, it follows the tank the player chose. The gun
// shoots through the centre of its view, so the view is set low and looks far down-range: the
// centre line then runs from just over the tank's own turret to the ground far ahead, and meets an
// enemy tank (hull or turret) at any range from contact out to aimAhead. Heights count from the
// bottom of the tank's hull, so every tank in the garage gets the same line.
// Holding the right mouse button and moving the mouse turns the view round the tank (and with it the
// crosshair, the turret and the shot) away from the hull's heading; the view keeps that turn as the
// hull drives on, until the mouse turns it back.

#include "platform/tank_controller.h"

namespace tf {

class BattleCamera : public TankCamera {
 public:
  float eyeHeight = 2.15f;        // the camera's height over the bottom of the hull
  float aimAhead = 60;            // units ahead of the tank at which the centre of the view comes down...
  float aimHeight = 0.15f;        // ...to this height over the bottom of the hull
  float degreesPerMouseUnit = 3;  // view turn per unit of the "Mouse X" axis (0.1 a pixel)
  float aimYaw = 0;               // degrees the view is turned from the hull's heading, right positive

  void Start() override;
  void LateUpdate() override;

 protected:
  Object* ChooseTarget(Object* offered) override;

 private:
  // How far the target's origin sits over the bottom of its hull (its root box's half height).
  float RideHeight() const;
  void TurnViewWithTheMouse();
  // Where the view looks along the ground: the hull's heading turned by aimYaw.
  Vector3 AimDirection() const;
};

}  // namespace tf
