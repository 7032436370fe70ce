// Tracked driving through velocity changes: each step moves the forward speed towards the asked one by
// at most the acceleration, and the yaw rate towards the asked turn rate.
#include "runtime/vehicles/TrackDrive.h"

#include <algorithm>
#include <cmath>

namespace tf {

// Drives a tracked body by adding velocity changes. ApplyTrackDrive first needs ground under the
// body, then splits the velocity along the body's own axes and moves forward speed and yaw rate
// towards the inputs' targets by a limited step. Nothing is kept between calls; the current motion
// is read from the body each time. StandUpright works apart from this and sets pose and velocities
// directly.
bool TracksOnGround(const Rigidbody& body, const TrackDriveSettings& settings) {
  PhysicsWorld* world = Physics::World();
  if (world == nullptr) return false;
  const Transform& t = body.transform();
  Vector3 up = t.up();
  RaycastQuery query;
  query.origin = t.position() + up * 0.1f;
  query.direction = -up;
  // The extra 0.1 makes up for the raised origin, so the reach below the body's position stays
  // groundCheckDistance.
  query.maxDistance = settings.groundCheckDistance + 0.1f;
  query.ignoreTree = &body.gameObject();
  RaycastHit hit;
  return world->Raycast(query, hit);
}

float ForwardSpeed(const Rigidbody& body) { return Vector3::Dot(body.velocity(), body.transform().forward()); }

namespace {

float TargetSpeed(const TrackDriveSettings& s, const VehicleInputs& in, float multiplier) {
  float throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  // The multiplier raises forward speed only: half throttle with maxSpeed 10 and multiplier 1.5
  // asks for 7.5, while reverse ignores it.
  return throttle >= 0 ? throttle * s.maxSpeed * multiplier : throttle * s.maxReverseSpeed;
}

// How fast the forward speed may change this step: braking and turning the tracks round use the brakes.
float SpeedChangeRate(const TrackDriveSettings& s, const VehicleInputs& in, float current, float target,
                      float multiplier) {
  // Tested first, so the brake wins over any throttle.
  if (in.brake > 0.01f) return s.brakeDeceleration * std::clamp(in.brake, 0.0f, 1.0f);
  if (std::fabs(in.throttle) < 0.01f) return s.brakeDeceleration * 0.5f;  // rolling to a stop
  // Opposite signs mean the body still rolls against the asked direction.
  if (current * target < 0 && std::fabs(current) > 0.1f) return s.brakeDeceleration;
  return s.acceleration * multiplier;
}

}  // namespace

void ApplyTrackDrive(Rigidbody& body, const TrackDriveSettings& s, const VehicleInputs& in, float speedMultiplier,
                     float dt) {
  if (!TracksOnGround(body, s)) return;
  Quaternion turn = body.transform().rotation();
  Vector3 forward = turn * Vector3::forward(), right = turn * Vector3::right(), up = turn * Vector3::up();
  Vector3 velocity = body.velocity();
  float current = Vector3::Dot(velocity, forward);
  float target = in.brake > 0.01f ? 0 : TargetSpeed(s, in, speedMultiplier);
  float rate = SpeedChangeRate(s, in, current, target, speedMultiplier);
  // From 4 towards 10 at rate 5 and dt 0.02, the change is 0.1; MoveTowards stops at the target
  // rather than overshooting.
  float forwardChange = Mathf::MoveTowards(current, target, rate * dt) - current;
  // Capping the share at 1 removes at most the whole slip; a larger share would push the body the
  // other way.
  float sideChange = -Vector3::Dot(velocity, right) * std::min(1.0f, s.sideGrip * dt);
  body.AddForce(forward * forwardChange + right * sideChange, ForceMode::VelocityChange);

  float yawRate = Vector3::Dot(body.angularVelocity(), up);
  float targetYaw = std::clamp(in.steer, -1.0f, 1.0f) * s.turnSpeed * Mathf::Deg2Rad;
  float yawChange = Mathf::MoveTowards(yawRate, targetYaw, s.turnAcceleration * Mathf::Deg2Rad * dt) - yawRate;
  body.AddTorque(up * yawChange, ForceMode::VelocityChange);
}

void StandUpright(Rigidbody& body) {
  Transform& t = body.transform();
  Vector3 forward = t.forward();
  forward.y = 0;
  if (forward.sqrMagnitude() < 1e-6f) forward = t.up().y < 0 ? t.up() : -t.up();  // nose straight up or down
  forward.y = 0;
  if (forward.sqrMagnitude() < 1e-6f) forward = Vector3::forward();
  t.SetRotation(Quaternion::LookRotation(forward.normalized(), Vector3::up()));
  t.SetPosition(t.position() + Vector3::up() * 0.5f);
  // Without these resets the body would carry its old slide and spin into the new pose.
  body.SetVelocity(Vector3::zero());
  body.SetAngularVelocity(Vector3::zero());
}

}  // namespace tf
