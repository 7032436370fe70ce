#pragma once
// A plain tank built in code: a hull body with tracks, a turret and a gun, and the vehicle controller.
// With an AI driver it drives itself; without, the player's controls drive it.

#include <string>

#include "platform/engine.h"
#include "platform/tank_controller.h"
#include "platform/vehicle_controller.h"

namespace tf {

struct TestTankOptions {
  bool aiDriver = false;  // a VehicleAiDriver instead of the player's TankController
  float mass = 1500;
};

// Parts by name: the root (Rigidbody, hull BoxCollider, TankGun, VehicleController and the
// TankController or VehicleAiDriver), "Turret" (with a collider), "Turret/BarrelOut".
Object& BuildTestTank(Engine& engine, const std::string& name, Vector3 position, Quaternion rotation = {},
                      const TestTankOptions& options = {});

// The hull rests on flat ground at this height of its origin.
inline constexpr float kTestTankRideHeight = 0.6f;

}  // namespace tf
