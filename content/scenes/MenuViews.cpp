// The 3D views behind the menu pages: the main menu's tank on a hill, the level-selection arena
// sets with their icons, and the garage's turntable with one display tank per garage entry.
#include <string>

#include "content/scenes/BattleBuilders.h"
#include "content/scenes/MenuParts.h"
#include "content/scenes/TankLook.h"
#include "game/frontend/GarageTurntable.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace tf {
namespace {

constexpr Vector3 kMenuSpot{0, 0, 0};
constexpr Vector3 kLevelSelectionSpot{300, 0, 0};
constexpr Vector3 kGarageSpot{600, 0, 0};

Object& Shape(PrimitiveType type, const std::string& name, Transform* parent, Vector3 at, Vector3 size, Color colour) {
  Object& shape = CreatePrimitive(type, name, parent);
  shape.transform().SetLocalPosition(at);
  shape.transform().SetLocalScale(size);
  shape.GetComponent<MeshRenderer>()->material.color = colour;
  return shape;
}

Object& Group(const std::string& name, Vector3 at, Transform* parent = nullptr) {
  Object& group = Object::Create(name, parent);
  group.transform().SetLocalPosition(at);
  return group;
}

// A garage tank as it drives in battle, about 3 x 1.2 x 5 units, nose towards +z.
Object& DisplayTank(const std::string& name, Transform* parent, const TankRecord& record) {
  const Vector3 hull = record.hullSize;
  Object& tank = Group(name, {0, hull.y / 2 + 0.05f, 0}, parent);
  BuildTankLook(tank.transform(), HullFamilyOf(record.number), (record.number - 1) % 5, hull, record.color);
  return tank;
}

Camera& CameraRig(const std::string& name, Vector3 at, Vector3 lookAt, int depth, Color sky) {
  Object& rig = Object::Create(name);
  rig.transform().SetPosition(at);
  rig.transform().LookAt(lookAt);
  Camera& camera = rig.AddComponent<Camera>();
  camera.depth = depth;
  camera.backgroundColor = sky;
  camera.fieldOfView = 50;
  return camera;
}

// The theme's own ground tile, tinted and repeated as in battle, on a plane `tiles` x 10 m across.
void ThemedGround(Transform& parent, int theme, float tiles) {
  const ThemeProps props = ThemePropsOf(theme);
  Object& ground = Shape(PrimitiveType::Plane, "Ground", &parent, {0, 0, 0}, {tiles, 1, tiles}, props.groundTint);
  auto* renderer = ground.GetComponent<MeshRenderer>();
  renderer->model = props.ground;
  renderer->material.mainTextureScale = {tiles * 2, tiles * 2};
  renderer->castShadows = false;
}

Object& Prop(const std::string& name, const char* model, Transform* parent, Vector3 at, Vector3 size, Color tint) {
  Object& prop = Shape(PrimitiveType::Box, name, parent, {at.x, at.y + size.y / 2, at.z}, size, tint);
  prop.GetComponent<MeshRenderer>()->model = model;
  return prop;
}

void BuildMenuView(MenuViews& views, const std::vector<TankRecord>& tanks) {
  Object& set = Group("MenuScenery", kMenuSpot);
  ThemedGround(set.transform(), 1, 24);  // out to where the fog hides its edge
  Object& tank = DisplayTank("MenuTank", &set.transform(), tanks.front());
  tank.transform().SetLocalEulerAngles({0, 35, 0});
  // Crates beside the tank; the page controller clears them away when the main menu shows.
  Object& menuSet = Group("menuSet", {0, 0, 0}, &set.transform());
  Prop("Crate1", "props/crate.glb#Crate", &menuSet.transform(), {-5, 0, 3}, {1.5f, 1.5f, 1.5f}, Color::white());
  Prop("Crate2", "props/crate.glb#Crate", &menuSet.transform(), {-6.2f, 0, 1.2f}, {1.2f, 1.2f, 1.2f},
       Color{0.9f, 0.9f, 0.9f, 1});
  views.menuSet = &menuSet;
  views.menuCamera = &CameraRig("menuCamera", kMenuSpot + Vector3{7, 4, -9}, kMenuSpot + Vector3{-1.5f, 1, 0}, 0,
                                Color{0.45f, 0.62f, 0.82f, 1})
                          .gameObject();
  ApplyThemeAir(views.menuCamera->AddComponent<Atmosphere>(), 1);
}

// A small arena in the theme's dress: its ground, cover of concrete, crates and rock, and its
// plants round the edge.
Object& ArenaSet(const std::string& name, Transform* parent, int theme, int seed) {
  Object& arena = Group(name, {0, 0, 0}, parent);
  ThemedGround(arena.transform(), theme, 5);
  const char* covers[] = {"props/concrete.glb", "props/crate.glb#Crate", "props/rock.glb#Rock"};
  for (int i = 0; i < 6; ++i) {
    float x = static_cast<float>(((i * 7 + seed * 3) % 11) - 5) * 3.5f;
    float z = static_cast<float>(((i * 5 + seed) % 9) - 4) * 4.0f;
    float h = 1.5f + static_cast<float>((i + seed) % 3);
    Prop("Block" + std::to_string(i + 1), covers[(i + seed) % 3], &arena.transform(), {x, 0, z}, {3, h, 3},
         Color::white());
  }
  const ThemeProps props = ThemePropsOf(theme);
  for (int i = 0; i < 7; ++i) {
    float x = -21.0f + 7.0f * static_cast<float>(i);
    float h = 5.0f + static_cast<float>((i * 3 + seed) % 4);
    Prop("Plant" + std::to_string(i + 1), props.plant, &arena.transform(),
         {x, 0, 20.0f + static_cast<float>(i % 2) * 3}, {h * 0.55f, h, h * 0.55f}, props.plantTint);
  }
  return arena;
}

void BuildLevelSelectionView(MenuViews& views) {
  Object& set = Group("LevelSelectionScenery", kLevelSelectionSpot);
  views.arenaSets = {
      &ArenaSet("DesertArena", &set.transform(), 2, 1),
      &ArenaSet("ForestArena", &set.transform(), 1, 2),
      &ArenaSet("SnowArena", &set.transform(), 3, 3),
  };
  for (size_t i = 1; i < views.arenaSets.size(); ++i) views.arenaSets[i]->SetActive(false);
  Object& icons = Group("levelSelectionIcons", {0, 0, 0}, &set.transform());
  for (int i = 0; i < 4; ++i) {
    Object& icon = Shape(PrimitiveType::Cone, "Icon" + std::to_string(i + 1), &icons.transform(),
                         {-9.0f + 6.0f * static_cast<float>(i), 5.5f, 14}, {1.2f, 1.6f, 1.2f}, kMenuGold);
    icon.transform().SetLocalEulerAngles({180, 0, 0});  // pointing down at the arena
  }
  views.levelSelectionIcons = &icons;
  views.levelSelectionCamera = &CameraRig("levelSelectionCamera", kLevelSelectionSpot + Vector3{0, 22, -26},
                                          kLevelSelectionSpot, 1, Color{0.55f, 0.70f, 0.88f, 1})
                                    .gameObject();
  ApplyThemeAir(views.levelSelectionCamera->AddComponent<Atmosphere>(), 1);
  views.levelSelectionCamera->SetActive(false);
}

// The garage as a showroom: a dark polished floor, a lit rim round the turntable, a backdrop with
// tall light panels, and two soft beams from the ceiling onto the tank.
void ShowroomDressing(Transform& set) {
  Shape(PrimitiveType::Plane, "Floor", &set, {0, 0, 0}, {4, 1, 4}, Color{0.12f, 0.13f, 0.15f, 1});
  Shape(PrimitiveType::Box, "BackWall", &set, {0, 6, 14}, {40, 12, 1}, Color{0.16f, 0.17f, 0.20f, 1});
  for (int i = 0; i < 5; ++i) {
    float x = -12.0f + 6.0f * static_cast<float>(i);
    Object& panel = Shape(PrimitiveType::Box, "LightPanel" + std::to_string(i + 1), &set, {x, 5.5f, 13.4f},
                          {1.2f, 8, 0.2f}, Color{0.85f, 0.90f, 1.0f, 1});
    panel.GetComponent<MeshRenderer>()->castShadows = false;
  }
  Object& rim = Shape(PrimitiveType::Cylinder, "TurntableRim", &set, {0, 0.06f, 0}, {9.8f, 0.06f, 9.8f},
                      Color{0.35f, 0.75f, 1.0f, 1});
  rim.GetComponent<MeshRenderer>()->castShadows = false;
  for (float side : {-1.0f, 1.0f}) {
    Object& beam = Shape(PrimitiveType::Cone, side < 0 ? "BeamLeft" : "BeamRight", &set, {side * 2.5f, 5, 1},
                         {6, 10, 6}, Color{1, 0.97f, 0.85f, 0.07f});
    beam.GetComponent<MeshRenderer>()->castShadows = false;
    beam.GetComponent<MeshRenderer>()->receiveShadows = false;
  }
}

void BuildGarageView(MenuViews& views, const std::vector<TankRecord>& tanks) {
  Object& set = Group("GarageScenery", kGarageSpot);
  ShowroomDressing(set.transform());
  Object& base = Shape(PrimitiveType::Cylinder, "garageBase", &set.transform(), {0, 0.15f, 0}, {9, 0.15f, 9},
                       Color{0.45f, 0.46f, 0.50f, 1});
  base.AddComponent<Animator>();
  views.garageBase = &base;
  // The display tanks stand on a holder above the base rather than under it, so they keep their
  // own size while the base is flattened.
  Object& stand = Group("CarStand", {0, 0.3f, 0}, &set.transform());
  for (size_t i = 0; i < tanks.size(); ++i) {
    Object& tank = DisplayTank("Car" + std::to_string(i + 1), &stand.transform(), tanks[i]);
    tank.SetActive(false);
    views.garageCars.push_back(&tank);
  }
  GarageTurntable& turntable = set.AddComponent<GarageTurntable>();
  turntable.animator = base.GetComponent<Animator>();
  turntable.stand = &stand;
  turntable.restingYaw = -30;
  views.garageCamera = &CameraRig("garageCamera", kGarageSpot + Vector3{-3, 5, -11}, kGarageSpot + Vector3{-2.0f, 1, 0},
                                  2, Color{0.12f, 0.13f, 0.16f, 1})
                            .gameObject();
  views.garageCamera->SetActive(false);
}

}  // namespace

MenuViews BuildMenuViews(const std::vector<TankRecord>& tanks) {
  Object& sun = Object::Create("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  MenuViews views;
  BuildMenuView(views, tanks);
  BuildLevelSelectionView(views);
  BuildGarageView(views, tanks);
  return views;
}

}  // namespace tf
