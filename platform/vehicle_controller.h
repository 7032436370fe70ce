#pragma once
// The vehicle controller package: the vehicle controller (can-control, engine running, boost with its
// bar, collision damage) and the AI driver that follows waypoints or chases a target over the
// navigation mesh. The battle plugs its rules into the driver by deriving from VehicleAiDriver.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/tags.h"
#include "platform/tank_controller.h"
#include "platform/ui.h"

namespace tf {

// What a driver asks of the vehicle for one step.
struct VehicleInputs {
  float throttle = 0;  // -1 (full reverse) .. 1
  float steer = 0;     // -1 (left) .. 1 (right)
  float brake = 0;     // 0 .. 1
};

class VehicleController : public Component {
 public:
  TrackDriveSettings drive{10, 5, 8, 16, 70, 360, 8, 1.1f};
  bool canControl = true;
  bool engineRunning = true;  // off: the vehicle holds still whatever its driver asks

  // Boost: the boost operation spends NoS for boostDuration seconds; it refills while not boosting.
  bool useNOS = true;
  float NoS = 100;  // 0..100
  float boostDuration = 2;
  float boostMultiplier = 1.6f;  // top speed and acceleration while boosting
  float nosConsumption = 35;     // per second of boost
  float nosRegeneration = 10;    // per second
  Ref<Image> nosBar;             // fill = NoS / 100

  // Collision damage: hard knocks dent the parts near the contact, up to maximumDamage each. Objects
  // tagged tags::kTurretObject keep their shape.
  bool useDamage = true;
  float damageThreshold = 4;  // relative speed below which a knock leaves no mark
  float damageRadius = 1.5f;
  float damageMultiplier = 0.03f;
  float maximumDamage = 0.4f;
  float totalDamage = 0;

  // The boost operation (the HUD's boost button).
  void Boost();
  bool boosting() const { return boostLeft_ > 0; }
  float speedMultiplier() const { return boosting() ? boostMultiplier : 1.0f; }
  // One step of driving from a driver's inputs.
  void Drive(const VehicleInputs& inputs);
  const VehicleInputs& lastInputs() const { return inputs_; }
  // Stands the vehicle upright where it is.
  void ResetVehicle();
  // Puts every dented part back.
  void Repair();
  float forwardSpeed() const;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  struct Part {
    Ref<Object> object;
    Vector3 original;
  };
  void Dent(Vector3 point, Vector3 push, float amount);
  std::vector<Part> parts_;
  VehicleInputs inputs_;
  float boostLeft_ = 0;
};

// The six obstacle rays of the AI driver, angles about the vehicle's up axis from straight ahead.
enum class ObstacleRay { WideRight, WideLeft, TightRight, TightLeft, SideRight, SideLeft };

// Drives a VehicleController by itself. Every physics step, while the vehicle allows control, it runs
// in this order: navigation, obstacle rays, inputs to the vehicle, stuck reset.
class VehicleAiDriver : public Component {
 public:
  enum class AIType { FollowWaypoints = 0, ChasePlayer = 1 };

  AIType aiType = AIType::ChasePlayer;
  int wideRayLength = 20;
  int tightRayLength = 20;
  int sideRayLength = 3;
  int obstacleLayers = Layers::kAll;
  Ref<Object> frontLeftWheel;  // the rays start at its height; without it, rayHeight above the origin
  float rayHeight = 0.5f;

  // ChasePlayer: the target, found 0.01 s after the first frame, and chased while closer than this.
  std::string chaseTargetTag = tags::kPlayerCar;
  float chaseDistance = 20;
  Ref<Object> chaseTarget;
  float distanceToTarget = 0;  // stored every frame

  // FollowWaypoints: a loop of markers; the next one is taken within waypointReach.
  std::vector<Ref<Object>> waypoints;
  float waypointReach = 4;
  int currentWaypoint = 0;

  // Driving: how hard to press, and the stuck test (slower than stuckSpeed while pressing for
  // stuckTime reverses for reverseTime; stuck or upside down for resetTime stands it upright).
  float maxThrottle = 1;
  float stoppingDistance = 2;
  float stuckSpeed = 0.5f;
  float stuckTime = 2;
  float reverseTime = 1.5f;
  float resetTime = 6;

  // What the last step worked out.
  float avoidanceSteer = 0;
  float destinationSteer = 0;
  VehicleInputs inputs;
  bool reversing() const { return reverseLeft_ > 0; }

  NavMeshAgent* agent() const { return agent_.get(); }
  VehicleController* vehicle() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // The steering towards the way on, from the desired velocity in the vehicle's own frame: 1.5 x its
  // sideways part, clamped. A way on dead astern needs nothing more: the path round the hull soon
  // has a sideways part (the chase test turns round for a target straight behind).
  static float DestinationSteer(Vector3 localDesired);

  // The per-step parts, in their order; the last two take the vehicle looked up once for the step.
  void Navigation();
  void ObstacleRays();
  void FeedInputs(VehicleController* car);
  void StuckReset(VehicleController* car);

 protected:
  // Hooks for the game's rules. FindChaseTarget picks the chase target (the package: the object
  // tagged chaseTargetTag); OnObstacleRay hears every ray of every step, with the hit or null.
  virtual Object* FindChaseTarget();
  virtual void OnObstacleRay(ObstacleRay, const RaycastHit*) {}

 private:
  void LookUpChaseTarget();
  void FollowWaypoints();
  float CastObstacleRay(PhysicsWorld* world, ObstacleRay ray, const RaycastQuery& query, float k);
  Vector3 RayOrigin() const;

  Ref<NavMeshAgent> agent_;
  float stuckFor_ = 0;
  float badFor_ = 0;
  float reverseLeft_ = 0;
};

}  // namespace tf
