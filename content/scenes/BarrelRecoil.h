#pragma once
// The barrel runs back into the turret on every shot and eases out again; it watches the gun's
// time since its last shot, so the rules need not know about it.

#include "platform/engine.h"

namespace tf {

class TankGun;

class BarrelRecoil : public Component {
 public:
  Ref<Object> barrel;
  float kick = 0.45f;        // metres the barrel runs back
  float returnTime = 0.35f;  // seconds to run out again

  void Start() override;
  void Update() override;
  // How far back the barrel is now, metres.
  float travel() const { return travel_; }

 private:
  Ref<TankGun> gun_;
  Vector3 rest_;
  float lastLoading_ = 0;
  float travel_ = 0;
};

}  // namespace tf
