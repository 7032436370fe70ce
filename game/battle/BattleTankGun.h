#pragma once
// The player tank's gun as the battle fires it: the shot goes through the centre of the battle
// camera's view, blows up the enemy tank it meets (or bursts where it lands), spends a rocket and
// grants the hit's XP.

#include "platform/physics.h"
#include "platform/tank_controller.h"

namespace tf {

class mrk_XP;

class BattleTankGun : public TankGun {
 public:
  static constexpr float kXpLookupDelay = 1.0f;
  static constexpr float kAimDepth = 1000;
  static constexpr float kHitPush = 100000;
  // The object under the player's tank that keeps the gun's XP award.
  static constexpr const char* kAwardKeeperName = "XpSource";

  Ref<mrk_XP> xp;
  // The shell's streak, flown from the muzzle to where the shot ends; may be empty.
  ObjectTemplate shotTracer;

  void Awake() override;
  void Fire() override;
  // The XP source: the last enemy of the level's list's award, found a second after the gun is made.
  void FindXpSource();
  // The shot's ray, through the centre of the match camera's view out to `distance`; false without
  // a camera or when it meets nothing. The autoplay bot aims along the same ray.
  static bool AimThroughScreenCentre(float distance, RaycastHit& hit);

 private:
  void HitEnemy(const RaycastHit& hit);
  void HitSomethingElse(const RaycastHit& hit);
  void SpendRocket();
  void LaunchTracer(Vector3 end);
  mrk_XP& KeepAward(const mrk_XP& award);
};

}  // namespace tf
