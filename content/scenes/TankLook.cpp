// Tank looks. Parts are placed as fractions of the hull, so that the garage's fifteen hull sizes keep
// their proportions; the family sets the shapes and the turret and gun sizes.
#include "content/scenes/TankLook.h"

#include <algorithm>
#include <array>

namespace tf {
namespace {

// Assembles a tank from box pieces, each sized from the hull's dimensions and most drawn with a
// node of the family's model file. BuildTankLook looks up the family's proportions, places hull,
// tracks, turret and gun, and returns the moving parts in a TankLook. AddTrackMotion runs after
// it, since it takes the track renderers collected there. Hull pieces sit in the root's frame,
// with +z forward and y = 0 at mid-height; turret pieces sit in the frame of the Turret object,
// whose origin is the turret's underside.
struct FamilyShape {
  const char* file;
  Vector3 turret;      // fractions of the hull's width, height and length
  float turretBack;    // the turret ring's offset towards the rear, a fraction of the length
  float barrelLength;  // a fraction of the hull's length
  float barrelWidth;   // metres
};

const FamilyShape& ShapeOf(HullFamily family) {
  // Indexed by the enum's value, so the rows must stay in the order of HullFamily: Light, Medium,
  // Heavy, Enemy.
  static const std::array<FamilyShape, 4> kShapes{{
      {"tanks/light.glb", {0.52f, 0.5f, 0.34f}, 0.02f, 0.52f, 0.3f},
      {"tanks/medium.glb", {0.6f, 0.55f, 0.4f}, 0.06f, 0.6f, 0.4f},
      {"tanks/heavy.glb", {0.7f, 0.6f, 0.42f}, 0.1f, 0.66f, 0.5f},
      {"tanks/enemy.glb", {0.58f, 0.5f, 0.38f}, 0.05f, 0.55f, 0.4f},
  }};
  return kShapes[static_cast<size_t>(family)];
}

Color Scaled(Color c, float f) {
  return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}

// Stowage boxes, spare track links and an aerial tell family members apart at a glance.
void AddFittings(Transform* hull, Transform* turret, int variant, Vector3 h, Vector3 t, Color paint) {
  Color dark = Scaled(paint, 0.6f);
  // Fittings add up by variant: 0 has none, 1 stowage, 2 stowage and aerial, 3 stowage and side
  // armour, 4 all of these plus the spare links.
  if (variant >= 1) {
    for (float side : {-1.0f, 1.0f}) {
      ModelPiece("Stowage", "", hull, {side * h.x * 0.3f, h.y * 0.47f, -h.z * 0.36f},
                 {h.x * 0.16f, h.y * 0.14f, h.z * 0.16f}, dark);
    }
  }
  if (variant == 2 || variant == 4) {
    Object& aerial = CreatePrimitive(PrimitiveType::Cylinder, "Aerial", turret);
    aerial.transform().SetLocalPosition({-t.x * 0.35f, t.y + 0.7f, -t.z * 0.3f});
    aerial.transform().SetLocalScale({0.04f, 0.7f, 0.04f});
    aerial.GetComponent<MeshRenderer>()->material.color = {0.15f, 0.15f, 0.15f, 1};
    aerial.GetComponent<MeshRenderer>()->castShadows = false;
  }
  if (variant >= 3) {
    ModelPiece("SideArmour", "", turret, {0, t.y * 0.45f, t.z * 0.15f}, {t.x * 1.12f, t.y * 0.5f, t.z * 0.6f},
               Scaled(paint, 0.85f));
  }
  if (variant == 4) {
    ModelPiece("SpareLinks", "", hull, {0, h.y * 0.05f, h.z * 0.5f}, {h.x * 0.5f, h.y * 0.3f, 0.12f},
               {0.2f, 0.2f, 0.2f, 1});
  }
}

}  // namespace

Object& ModelPiece(const std::string& name, const std::string& model, Transform* parent, Vector3 at, Vector3 size,
                   Color colour) {
  Object& piece = CreatePrimitive(PrimitiveType::Box, name, parent);
  piece.transform().SetLocalPosition(at);
  piece.transform().SetLocalScale(size);
  auto* renderer = piece.GetComponent<MeshRenderer>();
  renderer->model = model;
  renderer->material.color = colour;
  return piece;
}

// There is no range check: anything below 1 counts as light and anything above 15 as heavy. Enemy
// is never returned, so callers name that family themselves.
HullFamily HullFamilyOf(int tankNumber) {
  if (tankNumber <= 5) return HullFamily::Light;
  if (tankNumber <= 10) return HullFamily::Medium;
  return HullFamily::Heavy;
}

TankLook BuildTankLook(Transform& root, HullFamily family, int variant, Vector3 h, Color paint) {
  const FamilyShape& shape = ShapeOf(family);
  const std::string file = shape.file;
  // The clamp keeps the growth factors below within bounds, and makes any variant above 4 match
  // the exact tests in AddFittings.
  variant = std::clamp(variant, 0, 4);
  TankLook look;
  Transform* t = &root;
  // The hull box spans -0.19 to 0.43 of the height, so its top meets the turret's origin at 0.43;
  // change the two together.
  ModelPiece("HullMesh", file + "#Hull", t, {0, h.y * 0.12f, 0}, {h.x * 0.74f, h.y * 0.62f, h.z * 0.98f}, paint);
  for (float side : {-1.0f, 1.0f}) {
    Object& track = ModelPiece(side < 0 ? "TrackLeft" : "TrackRight", file + "#Track", t,
                               {side * h.x * 0.38f, -h.y * 0.16f, 0}, {h.x * 0.24f, h.y * 0.68f, h.z}, Color::white());
    look.tracks.emplace_back(track.GetComponent<MeshRenderer>());
  }
  Vector3 turretSize{h.x * shape.turret.x * (1 + 0.03f * static_cast<float>(variant)), h.y * shape.turret.y,
                     h.z * shape.turret.z * (1 + 0.03f * static_cast<float>(variant))};
  // The turret is an unscaled parent, so turning it carries mesh, gun and fittings along without
  // stretching them.
  Object& turret = Object::Create("Turret", t);
  turret.transform().SetLocalPosition({0, h.y * 0.43f, -h.z * shape.turretBack});
  // Variants 1 and 3 take the second turret mesh; enemies keep the first whatever their variant.
  const bool second = family != HullFamily::Enemy && variant % 2 == 1;
  ModelPiece("TurretMesh", file + (second ? "#TurretB" : "#Turret"), &turret.transform(), {0, turretSize.y / 2, 0},
             turretSize, Scaled(paint, 0.95f));
  float length = h.z * shape.barrelLength * (1 + 0.07f * static_cast<float>(variant));
  float width = shape.barrelWidth * (1 + 0.05f * static_cast<float>(variant));
  // The gun starts inside the turret box, whose front is at 0.5 of its length, so no gap shows.
  // Medium, variant 0, hull length 6: turret 2.4, start 0.72, gun 3.6, centre 2.52, muzzle 4.52.
  float start = turretSize.z * 0.3f;
  Vector3 barrelAt{0, turretSize.y * 0.45f, start + length / 2};
  look.barrel = &ModelPiece("Barrel", file + "#Barrel", &turret.transform(), barrelAt, {width, width, length},
                            Scaled(paint, 1.6f));
  look.muzzle = {0, barrelAt.y, start + length + 0.2f};
  look.turret = &turret;
  if (family != HullFamily::Enemy) AddFittings(t, &turret.transform(), variant, h, turretSize, paint);
  return look;
}

void AddTrackMotion(Object& root, const TankLook& look, Vector3 hull) {
  auto& motion = root.AddComponent<TrackMotion>();
  motion.tracks = look.tracks;
  Object& dust = Object::Create("TrackDust", &root.transform());
  // Low at the rear edge, just above the tracks' underside at -0.5 of the height.
  dust.transform().SetLocalPosition({0, -hull.y * 0.45f, -hull.z * 0.5f});
  auto& emitter = dust.AddComponent<ParticleEmitter>();
  emitter.direction = {0, 0.6f, -1};
  emitter.speed = 1.5f;
  emitter.spread = 0.8f;
  emitter.emitRadius = hull.x * 0.45f;
  emitter.lifetime = 1.4f;
  emitter.gravity = -0.4f;
  emitter.drag = 1.2f;
  emitter.startSize = 0.8f;
  emitter.endSize = 2.6f;
  emitter.startColour = {0.62f, 0.56f, 0.46f, 0.45f};
  emitter.endColour = {0.7f, 0.66f, 0.58f, 0};
  emitter.maxParticles = 60;
  motion.dust = &emitter;
}

}  // namespace tf
