// The tank controller: the player's controls (or an external controller's inputs) drive the tracks,
// and the turret swings round to the aim point at its own pace.
#include <cmath>

#include "platform/input.h"
#include "platform/tank_controller.h"
#include "platform/vehicle_controller.h"
#include "runtime/vehicles/TrackDrive.h"

namespace tf {

Rigidbody* TankController::body() const { return GetComponent<Rigidbody>(); }

TankGun* TankController::gun() const { return gameObject().GetComponentInChildren<TankGun>(true); }

void TankController::SetInputs(float throttle, float steer) {
  throttle_ = std::clamp(throttle, -1.0f, 1.0f);
  steer_ = std::clamp(steer, -1.0f, 1.0f);
}

float TankController::forwardSpeed() const {
  Rigidbody* rb = body();
  return rb ? ForwardSpeed(*rb) : 0;
}

bool TankController::grounded() const {
  Rigidbody* rb = body();
  return rb != nullptr && TracksOnGround(*rb, drive);
}

void TankController::ResetTank() {
  if (Rigidbody* rb = body()) {
    StandUpright(*rb);
  } else {
    Vector3 forward = transform().forward();
    forward.y = 0;
    transform().SetRotation(Quaternion::LookRotation(forward.sqrMagnitude() > 1e-6f ? forward : Vector3::forward()));
  }
  throttle_ = steer_ = 0;
}

void TankController::ReadPlayerControls() {
  throttle_ = std::clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
  steer_ = std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
}

void TankController::FixedUpdate() {
  Rigidbody* rb = body();
  if (rb == nullptr) return;
  VehicleInputs inputs;
  if (!canControl) {
    inputs.brake = 1;  // out of the player's hands, the tank holds still
  } else {
    if (!externalController) ReadPlayerControls();
    inputs.throttle = throttle_;
    inputs.steer = steer_;
  }
  // The vehicle controller on the same tank lends it its boost.
  VehicleController* vehicle = GetComponent<VehicleController>();
  float multiplier = vehicle && vehicle->isActiveAndEnabled() ? vehicle->speedMultiplier() : 1.0f;
  ApplyTrackDrive(*rb, drive, inputs, multiplier, Time::deltaTime());
}

void TankController::Update() { AimTurret(); }

void TankController::AimTurret() {
  Object* turretObject = turret.get();
  if (turretObject == nullptr) return;
  if (Camera* camera = aimCamera.get()) {
    Ray ray = camera->ScreenPointToRay({camera->pixelWidth() * 0.5f, camera->pixelHeight() * 0.5f, 0});
    aimPoint = ray.GetPoint(aimDistance);
    hasAimPoint = true;
  }
  if (!hasAimPoint) return;
  Transform& t = turretObject->transform();
  // The turret turns about the hull's up axis only; its local yaw is measured in the hull's frame.
  Vector3 local = transform().InverseTransformDirection(aimPoint - t.position());
  if (local.x * local.x + local.z * local.z < 1e-6f) return;
  float wanted = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
  float current = t.localEulerAngles().y;
  float step = turretTurnSpeed * Time::deltaTime();
  float delta = Mathf::DeltaAngle(current, wanted);
  float next = current + std::clamp(delta, -step, step);
  t.SetLocalRotation(Quaternion::Euler(0, next, 0));
}

}  // namespace tf
