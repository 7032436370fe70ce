#pragma once
// The battle's follow camera: whatever it is handed, it follows the tank the player chose. It looks
// down-range rather than at the tank, so that the centre of the view, where the gun shoots, falls
// on what lies ahead of the tank.

#include "platform/tank_controller.h"

namespace tf {

class BattleCamera : public TankCamera {
 public:
  float aimAhead = 30;     // units ahead of the tank that the centre of the view passes
  float aimHeight = 1.0f;  // at this height above the tank's origin

  void Start() override;
  void LateUpdate() override;

 protected:
  Object* ChooseTarget(Object* offered) override;
};

}  // namespace tf
