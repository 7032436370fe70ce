#pragma once
// Layers and masks, rays, and the perspective camera that turns screen points into rays and back.
// The physics world casts the rays; the renderer draws what each camera's culling mask takes in.

#include <string_view>

#include "platform/engine.h"
#include "platform/math.h"

namespace tf {

class RenderTexture;

// ---------------------------------------------------------------------------------------------
// Layers and masks

// Layers are 0..31; a mask has bit (1 << layer) set for every layer it takes in.
namespace Layers {
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kAll = -1;
inline constexpr int kDefaultRaycast = ~(1 << kIgnoreRaycast);
inline constexpr int Mask(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
inline constexpr bool InMask(int layer, int mask) { return (Mask(layer) & mask) != 0; }

// The named layers of the game's scenes, fixed so that masks can be written as constants.
inline constexpr int kDefault = 0;
inline constexpr int kUI = 5;
inline constexpr int kPlayerCar = 8;
inline constexpr int kPlayer = 9;
inline constexpr int kAiCar = 10;
inline constexpr int kGround = 11;
inline constexpr int kPlayerArrow = 12;
inline constexpr int kTurretObject = 13;
inline constexpr int kMiniCamObject = 14;

// The layer of a name, or -1 for a name no layer has.
int NameToLayer(std::string_view name);
// The name of a layer, or the empty string.
std::string_view LayerToName(int layer);
}  // namespace Layers

// ---------------------------------------------------------------------------------------------
// Rays

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// ---------------------------------------------------------------------------------------------
// Camera

// A perspective camera looking along its object's forward. Screen points are pixels with the origin
// at the bottom-left; the screen size is the window's (1280x720 headless).
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  int cullingMask = Layers::kAll;
  int depth = 0;
  // Where the camera draws: the screen when null, else this picture (the minimap). Cameras draw in
  // order of depth, lowest first; each clears to its background colour, or only the depth buffer
  // when it draws over the cameras before it.
  enum class ClearFlags { SolidColor, DepthOnly };
  std::shared_ptr<RenderTexture> targetTexture;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  ClearFlags clearFlags = ClearFlags::SolidColor;

  int pixelWidth() const { return screenWidth(); }
  int pixelHeight() const { return screenHeight(); }
  float aspect() const { return static_cast<float>(screenWidth()) / static_cast<float>(screenHeight()); }

  // The ray from the near plane through a screen point (z of the point is ignored).
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  // Pixel position of a world point; z is its depth in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  // The world point at a screen point and a depth in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;

  // The window backend reports the drawable size here.
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();
  static void ResetScreenSize() { SetScreenSize(1280, 720); }
};

}  // namespace tf
