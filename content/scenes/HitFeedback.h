#pragma once
// What the player feels of the damage their tank takes: the battle camera's picture jolts on every
// hit, harder for harder hits, and the screen's edges glow red, pulsing, once health runs low.

#include "platform/engine.h"

namespace tf {

class PlayerController;
class CameraShake;
class ScreenVignette;

class HitFeedback : public Component {
 public:
  static constexpr float kLowHealth = 0.4f;  // fraction of full health where the tint starts
  float shakePerDamage = 0.06f;              // metres of jolt per point of damage

  Ref<Object> camera;  // the battle camera; it gets its shake and tint on start

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  Ref<PlayerController> player_;
  Ref<CameraShake> shake_;
  Ref<ScreenVignette> vignette_;
  float lastHealth_ = -1;
  float clock_ = 0;
};

}  // namespace tf
