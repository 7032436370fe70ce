#pragma once
// The tank controller package: tracked driving of a rigid body from throttle and steer, a turret that
// yaws towards an aim point, the gun with its selected ammunition, the on-screen fire button and the
// follow camera. The battle replaces the gun's Fire and the camera's choice of target by deriving
// from TankGun and TankCamera.

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace tf {

class TankGun;

// The settings of the ammunition a gun has selected.
struct TankAmmunition {
  float reloadTime = 1;                  // seconds between shots
  float recoilForce = 0;                 // impulse pushing the tank back along the barrel
  ObjectTemplate groundSmoke;            // at the tank when it fires; may be empty
  ObjectTemplate fireSmoke;              // at the muzzle; may be empty
  std::shared_ptr<AudioClip> fireSound;  // may be null
};

// How tracks drive a body; shared by the tank controller and the vehicle controller.
struct TrackDriveSettings {
  float maxSpeed = 12;  // units per second, forward
  float maxReverseSpeed = 6;
  float acceleration = 10;  // units per second per second
  float brakeDeceleration = 20;
  float turnSpeed = 70;              // degrees per second at full steer
  float turnAcceleration = 360;      // degrees per second per second
  float sideGrip = 10;               // how quickly sideways slip dies out, per second
  float groundCheckDistance = 1.1f;  // from the body's origin down; beyond it the tracks have no grip
};

// Drives a tank from the player's controls ("Horizontal" steers, "Vertical" is the throttle) unless
// something else drives it (externalController), and turns its turret towards the aim point.
class TankController : public Component {
 public:
  TrackDriveSettings drive;
  bool canControl = true;           // the controls reach the tank (off while help pages show)
  bool externalController = false;  // driven by a script or bot through SetInputs, not by the player
  Ref<Object> turret;               // yaws about the hull's up axis
  float turretTurnSpeed = 90;       // degrees per second
  Ref<Camera> aimCamera;            // when set, the turret aims where the centre of its view points
  float aimDistance = 1000;
  Vector3 aimPoint;  // world point the turret aims at when there is no aim camera
  bool hasAimPoint = false;

  // Inputs for an external controller, -1..1; they hold until changed.
  void SetInputs(float throttle, float steer);
  float throttleInput() const { return throttle_; }
  float steerInput() const { return steer_; }

  // Stands the tank upright where it is: heading kept, tilt and motion taken away.
  void ResetTank();
  // Forward speed in units per second (negative when reversing).
  float forwardSpeed() const;
  bool grounded() const;
  Rigidbody* body() const;
  TankGun* gun() const;

  void FixedUpdate() override;
  void Update() override;

 private:
  void ReadPlayerControls();
  void AimTurret();
  float throttle_ = 0;
  float steer_ = 0;
};

// The gun: reload timing, ammunition count and the shot. Fire is the package's own shot (a ray along
// the barrel); the battle derives from TankGun to shoot its own way.
class TankGun : public Component {
 public:
  TankAmmunition ammunition;
  int currentAmmo = 150;
  float loadingTime = 0;  // seconds since the last shot; grows while the tank can be controlled
  float rayCastDistance = 10000;
  // The shot is heard at full volume up to kFireSoundMinDistance and not at all beyond the max.
  static constexpr float kFireSoundMinDistance = 30;
  static constexpr float kFireSoundMaxDistance = 500;
  Ref<Object> barrelOut;  // the muzzle: where shots start and which way they go

  // The gun created last (the player's, in a battle); null once it is removed.
  static TankGun* lastCreated();

  // The package's shot: when loaded and stocked, recoil, effects and a ray along the barrel.
  virtual void Fire();
  bool loaded() const { return loadingTime >= ammunition.reloadTime; }
  // What the last package shot hit; false when it met nothing.
  bool lastShotHit() const { return lastShotHit_; }
  const RaycastHit& lastHit() const { return lastHit_; }

  // Pieces of a shot, for guns that fire their own way.
  void ApplyRecoil();
  void PlayShotEffects();
  Vector3 muzzlePosition() const;
  Vector3 muzzleDirection() const;
  TankController* controller() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool lastShotHit_ = false;
  RaycastHit lastHit_;
};

// Put next to a UI Button: a click fires the gun (the gun created last when none is set).
class TankFireButton : public Component {
 public:
  Ref<TankGun> gun;
  void Start() override;
  void FireClick();
};

// Follows a tank from behind and above, moving the object that carries the Camera. The battle derives
// from it to decide what it follows (ChooseTarget).
class TankCamera : public Component {
 public:
  Ref<Object> target;
  float distance = 10;
  float height = 4;
  float lookHeight = 1.5f;
  float followSharpness = 5;  // per second: how fast the view catches up

  // Hands the camera a target; ChooseTarget may pick another one. The view snaps behind it.
  void SetTarget(Object* candidate);
  // Puts the camera straight behind its target at once.
  void ResetView();

  void LateUpdate() override;

 protected:
  // Which object to follow when handed `offered`, and every frame in which the target has no rigid
  // body. The package follows what it is handed.
  virtual Object* ChooseTarget(Object* offered) { return offered; }

 private:
  Vector3 DesiredPosition() const;
};

}  // namespace tf
