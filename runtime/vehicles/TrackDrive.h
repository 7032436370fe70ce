#pragma once
// Tracked driving, shared by the tank controller and the vehicle controller: tracks grip the ground,
// so the body gets the forward speed and the turn rate that the inputs ask for, within its limits,
// and loses sideways slip. In the air the tracks do nothing.

#include "platform/physics.h"
#include "platform/tank_controller.h"
#include "platform/vehicle_controller.h"

namespace tf {

bool TracksOnGround(const Rigidbody& body, const TrackDriveSettings& settings);
// One fixed step of driving; speedMultiplier scales top speed and acceleration (boost).
void ApplyTrackDrive(Rigidbody& body, const TrackDriveSettings& settings, const VehicleInputs& inputs,
                     float speedMultiplier, float dt);
float ForwardSpeed(const Rigidbody& body);
// Lifts the body a little, levels it on its heading and stops it.
void StandUpright(Rigidbody& body);

}  // namespace tf
