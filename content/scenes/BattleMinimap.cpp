// The arena seen from above, twice: as flat markers on the minimap camera's layer (walls, cover and
// crates, drawn under the tanks' arrows), and as a picture of the whole plan for the level cards.
// Both read the same level table, so the card shows the arena the battle builds.
#include <algorithm>
#include <array>
#include <cmath>

#include "content/scenes/BattleBuilders.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace tf {
namespace {

// Just over the ground and under the tanks' arrows (3 up), so that an arrow is never hidden by cover.
constexpr float kMarkerHeight = 0.6f;
// The minimap's own ground, under every other marker, so the map reads as this arena's floor.
constexpr float kGroundMarkerHeight = 0.3f;
// Light enough to stand out from any ground, not so bright that it outshines the arrows.
constexpr Color kWallMarker{0.78f, 0.76f, 0.70f, 1};
// The minimap's ground: mostly a dark base so markers and arrows keep their contrast, with enough
// of the theme's ground in it to tell a desert from snow at a glance.
constexpr Color kMinimapGroundBase{0.10f, 0.12f, 0.11f, 1};
constexpr float kMinimapGroundTheme = 0.35f;
constexpr Color kCoverMarker{0.62f, 0.56f, 0.46f, 1};
constexpr Color kRocketCrateMarker{0.98f, 0.80f, 0.25f, 1};
constexpr Color kShieldCrateMarker{0.35f, 0.70f, 1.0f, 1};

Object& Marker(const std::string& name, Transform* parent, Vector3 at, Vector3 size, Color color) {
  Object& marker = CreatePrimitive(PrimitiveType::Box, name, parent);
  marker.transform().SetPosition(at);
  marker.transform().SetLocalScale(size);
  auto* look = marker.GetComponent<MeshRenderer>();
  look->material.color = color;
  look->castShadows = false;
  look->receiveShadows = false;
  // Flat colours, unlit: seen from straight above, lit boxes show a bright face on one side only,
  // so one wall would glare and the others fade.
  look->material.emission = 1;
  marker.SetLayer(Layers::kMiniCamObject);
  return marker;
}

// Ground colours of the four themes, as the arenas are dressed.
constexpr std::array<Color, 4> kThemeGround{
    {{0.42f, 0.55f, 0.30f, 1}, {0.76f, 0.66f, 0.45f, 1}, {0.85f, 0.88f, 0.92f, 1}, {0.30f, 0.32f, 0.36f, 1}}};

struct Canvas2d {
  int size;
  std::vector<uint8_t>& rgba;
  void Put(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= size || y >= size) return;
    size_t at = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
    float a = c.a;
    for (int k = 0; k < 3; ++k) {
      float was = rgba[at + static_cast<size_t>(k)] / 255.0f;
      float add = k == 0 ? c.r : (k == 1 ? c.g : c.b);
      rgba[at + static_cast<size_t>(k)] = static_cast<uint8_t>(std::lround((was * (1 - a) + add * a) * 255));
    }
    rgba[at + 3] = 255;
  }
  void Rect(float x0, float y0, float x1, float y1, Color c) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y)
      for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) Put(x, y, c);
  }
  void Disc(float cx, float cy, float r, Color c) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
      for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
        float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
        if (d <= r) Put(x, y, c);
      }
  }
};

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color ThemeGroundOf(const LevelSetup& level) {
  return kThemeGround[static_cast<size_t>(ThemeOfLevel(level.number) - 1) % kThemeGround.size()];
}

}  // namespace

int ThemeOfLevel(int level) {
  if (level >= 11) return 3;
  return level % 2 == 1 ? 1 : 2;
}

void BuildMinimapMarkers(Engine& engine, const LevelSetup& level, Transform* parent) {
  Object& root = engine.CreateObject("MinimapMarkers", parent);
  const float size = level.arenaSize;
  const float half = size / 2;
  const float y = kMarkerHeight;
  Transform* t = &root.transform();
  Marker("GroundMark", t, {0, kGroundMarkerHeight, 0}, {size, 0.1f, size},
         Mix(kMinimapGroundBase, ThemeGroundOf(level), kMinimapGroundTheme));
  Marker("WallNorthMark", t, {0, y, half}, {size + 2, 0.2f, 2}, kWallMarker);
  Marker("WallSouthMark", t, {0, y, -half}, {size + 2, 0.2f, 2}, kWallMarker);
  Marker("WallEastMark", t, {half, y, 0}, {2, 0.2f, size + 2}, kWallMarker);
  Marker("WallWestMark", t, {-half, y, 0}, {2, 0.2f, size + 2}, kWallMarker);
  int n = 0;
  for (const ArenaBlock& b : level.blocks) {
    Marker("CoverMark" + std::to_string(++n), t, {b.x, y, b.z}, {b.width, 0.2f, b.depth}, kCoverMarker);
  }
  n = 0;
  for (Vector3 at : level.shieldCrates) {
    Marker("ShieldCrateMark" + std::to_string(++n), t, {at.x, y + 1, at.z}, {3, 0.2f, 3}, kShieldCrateMarker);
  }
}

void AddRocketCrateMarker(Object& crate) {
  Object& mark = Marker("RocketCrateMark", &crate.transform(), {0, 0, 0}, {3, 0.2f, 3}, kRocketCrateMarker);
  // On top of the crate, falling with it and lying on it once it has landed.
  mark.transform().SetLocalPosition({0, 2, 0});
}

std::shared_ptr<Picture> DrawArenaPlan(const LevelSetup& level, int pixels) {
  auto picture = std::make_shared<Picture>();
  picture->width = pixels;
  picture->height = pixels;
  picture->rgba.assign(static_cast<size_t>(pixels) * static_cast<size_t>(pixels) * 4, 0);
  Canvas2d canvas{pixels, picture->rgba};
  const Color ground = ThemeGroundOf(level);
  const float margin = static_cast<float>(pixels) * 0.06f;
  const float scale = (static_cast<float>(pixels) - 2 * margin) / std::max(level.arenaSize, 1.0f);
  const float half = level.arenaSize / 2;
  // World x to the right, north (z+) up; rows run from the top.
  auto px = [&](float x) { return margin + (x + half) * scale; };
  auto py = [&](float z) { return margin + (half - z) * scale; };
  canvas.Rect(0, 0, static_cast<float>(pixels), static_cast<float>(pixels), Shade(ground, 0.55f));
  canvas.Rect(px(-half), py(half), px(half), py(-half), ground);
  // A faint grid, one line every ten metres, for a sense of scale.
  for (float g = -half + 10; g < half; g += 10) {
    canvas.Rect(px(g), py(half), px(g) + 1, py(-half), Color{0, 0, 0, 0.06f});
    canvas.Rect(px(-half), py(g), px(half), py(g) + 1, Color{0, 0, 0, 0.06f});
  }
  const float wall = std::max(2.0f, scale * 1.5f);
  const Color wallColour{0.30f, 0.29f, 0.27f, 1};
  canvas.Rect(px(-half) - wall, py(half) - wall, px(half) + wall, py(half), wallColour);
  canvas.Rect(px(-half) - wall, py(-half), px(half) + wall, py(-half) + wall, wallColour);
  canvas.Rect(px(-half) - wall, py(half), px(-half), py(-half), wallColour);
  canvas.Rect(px(half), py(half), px(half) + wall, py(-half), wallColour);
  for (const ArenaBlock& b : level.blocks) {
    float x0 = px(b.x - b.width / 2), x1 = px(b.x + b.width / 2);
    float y0 = py(b.z + b.depth / 2), y1 = py(b.z - b.depth / 2);
    canvas.Rect(x0 + 2, y0 + 2, x1 + 2, y1 + 2, Color{0, 0, 0, 0.3f});  // shadow to the south-east
    canvas.Rect(x0, y0, x1, y1, Shade(kCoverMarker, 0.8f));
    canvas.Rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, kCoverMarker);
  }
  const float dot = std::max(2.5f, scale * 2.2f);
  for (Vector3 at : level.crateMarkers)
    canvas.Rect(px(at.x) - dot, py(at.z) - dot, px(at.x) + dot, py(at.z) + dot, kRocketCrateMarker);
  for (Vector3 at : level.shieldCrates)
    canvas.Rect(px(at.x) - dot, py(at.z) - dot, px(at.x) + dot, py(at.z) + dot, kShieldCrateMarker);
  for (Vector3 at : level.StartingPoints()) canvas.Disc(px(at.x), py(at.z), dot * 1.2f, Color{0.85f, 0.18f, 0.15f, 1});
  canvas.Disc(px(kPlayerStart.x), py(kPlayerStart.z), dot * 1.3f, Color{0.25f, 0.85f, 0.30f, 1});
  return picture;
}

}  // namespace tf
