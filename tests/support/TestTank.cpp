// The test tank: a 3 x 1.2 x 5 hull with its weight low, so that it does not roll over in turns.
#include "support/TestTank.h"

namespace tf {

Object& BuildTestTank(Engine& engine, const std::string& name, Vector3 position, Quaternion rotation,
                      const TestTankOptions& options) {
  engine.BeginConstruction();
  Object& root = engine.CreateObject(name);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  auto& hull = root.AddComponent<BoxCollider>();
  hull.size = {3, 1.2f, 5};
  hull.friction = 0;  // the tracks do all the gripping
  auto& body = root.AddComponent<Rigidbody>();
  body.mass = options.mass;
  body.angularDrag = 2;
  body.centerOfMass = {0, -0.5f, 0};

  Object& turret = engine.CreateObject("Turret", &root.transform());
  turret.transform().SetLocalPosition({0, 0.9f, 0});
  turret.AddComponent<BoxCollider>().size = {1.6f, 0.6f, 1.8f};
  Object& barrelOut = engine.CreateObject("BarrelOut", &turret.transform());
  barrelOut.transform().SetLocalPosition({0, 0, 3});

  auto& gun = root.AddComponent<TankGun>();
  gun.barrelOut = &barrelOut;
  auto& vehicle = root.AddComponent<VehicleController>();
  if (options.aiDriver) {
    root.AddComponent<VehicleAiDriver>();
  } else {
    auto& tank = root.AddComponent<TankController>();
    tank.turret = &turret;
    vehicle.canControl = true;
  }
  engine.EndConstruction();
  return root;
}

}  // namespace tf
