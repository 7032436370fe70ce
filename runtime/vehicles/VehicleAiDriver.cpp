// The AI driver. Each physics step: plan (navigation), look (obstacle rays), drive (inputs to the
// vehicle), and get unstuck. Steering blends the way to the destination with the rays' avoidance.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/vehicle_controller.h"

namespace tf {
namespace {

struct RayLayout {
  ObstacleRay ray;
  float angle;  // degrees about up from straight ahead, positive to the right
  float k;      // steering contribution at zero distance
};
constexpr RayLayout kRays[] = {
    {ObstacleRay::WideRight, 25, -10.5f}, {ObstacleRay::WideLeft, -25, 10.5f}, {ObstacleRay::TightRight, 7, -10},
    {ObstacleRay::TightLeft, -7, 10},     {ObstacleRay::SideRight, 90, -10},   {ObstacleRay::SideLeft, -90, 10},
};

// The half-angle sine and cosine of each ray's turn about up, worked out once: the same floats
// Quaternion::AngleAxis would work out on every cast.
struct RayTurn {
  float sine;
  float cosine;
};
struct RayTurns {
  RayTurn turn[std::size(kRays)];
  RayTurns() {
    for (size_t i = 0; i < std::size(kRays); ++i) {
      float angle = kRays[i].angle * Mathf::Deg2Rad;
      turn[i] = {std::sin(angle), std::cos(angle)};
    }
  }
};
const RayTurns& Turns() {
  static const RayTurns turns;
  return turns;
}

// Forward turned about the (unit) up axis by each ray's angle. The parts that do not depend on the
// angle are worked out once for all the rays of a step.
struct RayFan {
  Vector3 forward, upCrossForward, upAlongForward;
  RayFan(Vector3 unitUp, Vector3 f)
      : forward(f), upCrossForward(Vector3::Cross(unitUp, f)), upAlongForward(unitUp * Vector3::Dot(unitUp, f)) {}
  Vector3 Turned(const RayTurn& turn) const {
    return forward * turn.cosine + upCrossForward * turn.sine + upAlongForward * (1 - turn.cosine);
  }
};

}  // namespace

VehicleController* VehicleAiDriver::vehicle() const { return GetComponent<VehicleController>(); }

void VehicleAiDriver::Awake() {
  NavMeshAgent* found = GetComponent<NavMeshAgent>();
  if (found == nullptr) found = &gameObject().AddComponent<NavMeshAgent>();
  // The body moves the vehicle; the agent only plans from where the vehicle is. Its speed sets how
  // sharply the driver steers for the way on (1.5 x the sideways part of the desired velocity).
  found->updatePosition = false;
  found->speed = 1;
  agent_ = found;
}

void VehicleAiDriver::Start() {
  InvokeAfter(0.01f, [this] { LookUpChaseTarget(); });
}

void VehicleAiDriver::LookUpChaseTarget() {
  if (Object* found = FindChaseTarget()) chaseTarget = found;
}

Object* VehicleAiDriver::FindChaseTarget() {
  if (chaseTarget) return chaseTarget.get();
  return gameObject().engine().FindWithTag(chaseTargetTag);
}

void VehicleAiDriver::Update() {
  if (Object* target = chaseTarget.get()) {
    distanceToTarget = Vector3::Distance(transform().position(), target->transform().position());
  }
}

void VehicleAiDriver::FixedUpdate() {
  VehicleController* car = vehicle();
  if (car == nullptr || !car->canControl || !car->isActiveAndEnabled()) return;
  Navigation();
  ObstacleRays();
  FeedInputs(car);
  StuckReset(car);
}

// ----- navigation -----------------------------------------------------------------------------

void VehicleAiDriver::Navigation() {
  NavMeshAgent* nav = agent_.get();
  if (nav == nullptr) return;
  if (aiType == AIType::FollowWaypoints) {
    FollowWaypoints();
    return;
  }
  Object* target = chaseTarget.get();
  if (target == nullptr) return;
  // Far targets are not chased: the destination stays where it was (none before the first approach).
  float distance = Vector3::Distance(transform().position(), target->transform().position());
  if (distance < chaseDistance && nav->isOnNavMesh()) nav->SetDestination(target->transform().position());
}

void VehicleAiDriver::FollowWaypoints() {
  if (waypoints.empty()) return;
  currentWaypoint = std::clamp(currentWaypoint, 0, static_cast<int>(waypoints.size()) - 1);
  Object* marker = waypoints[static_cast<size_t>(currentWaypoint)].get();
  if (marker == nullptr) return;
  Vector3 at = marker->transform().position();
  Vector3 here = transform().position();
  float dx = at.x - here.x, dz = at.z - here.z;
  if (std::sqrt(dx * dx + dz * dz) <= waypointReach) {
    currentWaypoint = (currentWaypoint + 1) % static_cast<int>(waypoints.size());
    marker = waypoints[static_cast<size_t>(currentWaypoint)].get();
    if (marker == nullptr) return;
    at = marker->transform().position();
  }
  NavMeshAgent* nav = agent_.get();
  if (!nav->hasDestination() || !(nav->destination() == at)) nav->SetDestination(at);
}

// ----- obstacle rays --------------------------------------------------------------------------

Vector3 VehicleAiDriver::RayOrigin() const {
  Vector3 origin = transform().position();
  if (Object* wheel = frontLeftWheel.get()) {
    origin.y = wheel->transform().position().y;
  } else {
    origin += transform().up() * rayHeight;
  }
  return origin;
}

float VehicleAiDriver::CastObstacleRay(PhysicsWorld* world, ObstacleRay ray, const RaycastQuery& query, float k) {
  RaycastHit hit;
  float length = query.maxDistance;
  bool got = length > 0 && world != nullptr && world->Raycast(query, hit);
  OnObstacleRay(ray, got ? &hit : nullptr);
  return got ? Mathf::Lerp(k, 0, hit.distance / length) : 0;
}

void VehicleAiDriver::ObstacleRays() {
  // The hull does not move between the casts of one step, so its pose and the world are read once.
  PhysicsWorld* world = Physics::World();
  RaycastQuery query;
  query.origin = RayOrigin();
  query.layerMask = obstacleLayers;
  query.ignoreTree = &gameObject();
  const Transform& hull = transform();
  const RayFan fan(hull.up().normalized(), hull.forward());
  const RayTurns& turns = Turns();
  float sum = 0;
  for (size_t i = 0; i < std::size(kRays); ++i) {
    const RayLayout& layout = kRays[i];
    int length = layout.ray == ObstacleRay::WideRight || layout.ray == ObstacleRay::WideLeft     ? wideRayLength
                 : layout.ray == ObstacleRay::TightRight || layout.ray == ObstacleRay::TightLeft ? tightRayLength
                                                                                                 : sideRayLength;
    query.direction = fan.Turned(turns.turn[i]);
    query.maxDistance = static_cast<float>(length);
    sum += CastObstacleRay(world, layout.ray, query, layout.k);
  }
  avoidanceSteer = sum;
}

// ----- inputs ---------------------------------------------------------------------------------

float VehicleAiDriver::DestinationSteer(Vector3 localDesired) { return std::clamp(1.5f * localDesired.x, -1.0f, 1.0f); }

void VehicleAiDriver::FeedInputs(VehicleController* car) {
  NavMeshAgent* nav = agent_.get();
  Vector3 desired = nav ? nav->desiredVelocity() : Vector3::zero();
  Vector3 local = transform().InverseTransformDirection(desired);
  destinationSteer = DestinationSteer(local);

  float steer = 0;
  if (!reversing()) {
    steer = std::fabs(avoidanceSteer) > 0.5f ? avoidanceSteer : destinationSteer + avoidanceSteer;
  } else {
    steer = -(destinationSteer + avoidanceSteer);
  }
  inputs.steer = std::clamp(steer, -1.0f, 1.0f);

  bool going = desired.sqrMagnitude() > 1e-4f && nav && nav->remainingDistance() > stoppingDistance;
  if (reversing()) {
    inputs.throttle = -0.6f * maxThrottle;
    inputs.brake = 0;
  } else if (going) {
    // Ease off in tight turns so the tracks can swing the hull round.
    inputs.throttle = maxThrottle * std::clamp(1 - std::fabs(inputs.steer) * 0.6f, 0.3f, 1.0f);
    if (local.z < 0) inputs.throttle *= 0.3f;  // the way on lies behind: turn on the spot first
    inputs.brake = 0;
  } else {
    inputs.throttle = 0;
    inputs.brake = 1;
  }
  if (car != nullptr) car->Drive(inputs);
}

// ----- stuck reset ----------------------------------------------------------------------------

void VehicleAiDriver::StuckReset(VehicleController* car) {
  float dt = Time::deltaTime();
  if (car == nullptr) return;
  if (reversing()) {
    reverseLeft_ = std::max(0.0f, reverseLeft_ - dt);
    return;
  }
  bool pressing = inputs.throttle > 0.1f;
  bool stuck = pressing && std::fabs(car->forwardSpeed()) < stuckSpeed;
  bool upsideDown = transform().up().y < 0.3f;
  stuckFor_ = stuck ? stuckFor_ + dt : 0;
  badFor_ = (stuck || upsideDown) ? badFor_ + dt : 0;
  if (badFor_ >= resetTime) {
    car->ResetVehicle();
    badFor_ = stuckFor_ = 0;
    return;
  }
  if (stuckFor_ >= stuckTime) {
    reverseLeft_ = reverseTime;
    stuckFor_ = 0;
  }
}

}  // namespace tf
