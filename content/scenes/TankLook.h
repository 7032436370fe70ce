#pragma once
// What a tank looks like: hull, tracks with road wheels, turret and barrel from the family's model
// file, in the tank's paint. The battle and the garage build the same machines.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace tf {

enum class HullFamily { Light, Medium, Heavy, Enemy };

// The garage's tanks 1-5 are light, 6-10 medium, 11-15 heavy.
HullFamily HullFamilyOf(int tankNumber);

struct TankLook {
  Object* turret = nullptr;  // turns; the barrel and the muzzle are its children
  Object* barrel = nullptr;
  Vector3 muzzle;  // the barrel's tip, in the turret's frame
  std::vector<Ref<MeshRenderer>> tracks;
};

// Builds the look under `root` for a hull of `hull` size (width, height, length) centred on it;
// `variant` (0-4) picks the family member's turret, gun length and fittings.
// A box-sized piece drawn with a part of a model file ("file.glb#Node"), in one colour.
Object& ModelPiece(const std::string& name, const std::string& model, Transform* parent, Vector3 at, Vector3 size,
                   Color colour);

TankLook BuildTankLook(Transform& root, HullFamily family, int variant, Vector3 hull, Color paint);

// Tread scroll and track dust for a look built on a moving `root`.
void AddTrackMotion(Object& root, const TankLook& look, Vector3 hull);

}  // namespace tf
