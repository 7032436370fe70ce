// The perspective camera's screen <-> world mappings.
#include "platform/camera.h"

#include <cmath>

namespace tf {

namespace {
// Translates layer names to numbers and back through one small table, and converts between screen
// pixels and world space for a perspective camera. The mappings share one convention: pixels
// become coordinates from -1 to 1, the field of view and aspect scale them, and z is depth along
// the camera's own forward axis. The screen size sits in a single function-local static that
// SetScreenSize writes.
struct NamedLayer {
  std::string_view name;
  int layer;
};
constexpr NamedLayer kNamedLayers[] = {
    {"Default", Layers::kDefault},
    {"Ignore Raycast", Layers::kIgnoreRaycast},
    {"UI", Layers::kUI},
    {"PlayerCar", Layers::kPlayerCar},
    {"Player", Layers::kPlayer},
    {"AiCar", Layers::kAiCar},
    {"Ground", Layers::kGround},
    {"PlayerArrow", Layers::kPlayerArrow},
    {"TurretObject", Layers::kTurretObject},
    {"MiniCamObject", Layers::kMiniCamObject},
};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
  for (const auto& entry : kNamedLayers)
    if (entry.name == name) return entry.layer;
  return -1;
}

std::string_view Layers::LayerToName(int layer) {
  for (const auto& entry : kNamedLayers)
    if (entry.layer == layer) return entry.name;
  return {};
}

namespace {
// The camera-frame direction (z = 1) through a screen point.
Vector3 CameraFrameDirection(const Camera& camera, Vector3 screenPoint) {
  // The field of view is vertical; only x is widened by the aspect. At 60 degrees this is tan 30,
  // about 0.577, so the top edge gives y = 0.577.
  float tanHalf = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
  float ndcX = screenPoint.x / static_cast<float>(camera.pixelWidth()) * 2 - 1;
  float ndcY = screenPoint.y / static_cast<float>(camera.pixelHeight()) * 2 - 1;
  return {ndcX * tanHalf * camera.aspect(), ndcY * tanHalf, 1};
}
}  // namespace

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  Vector3 local = CameraFrameDirection(*this, screenPoint);
  Quaternion rotation = transform().rotation();
  // The origin lies on the near plane because local has z = 1 before scaling; normalizing first
  // would put off-centre rays short of it.
  return {transform().position() + rotation * (local * nearClipPlane), (rotation * local).normalized()};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
  Vector3 local = transform().rotation().inverse() * (worldPoint - transform().position());
  float depth = local.z;
  float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  // Avoids dividing by zero at the camera's own plane. The returned z keeps the true depth, so
  // callers can tell a point behind the camera by its negative z.
  float safeDepth = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
  float ndcX = local.x / (safeDepth * tanHalf * aspect());
  float ndcY = local.y / (safeDepth * tanHalf);
  return {(ndcX + 1) * 0.5f * static_cast<float>(pixelWidth()), (ndcY + 1) * 0.5f * static_cast<float>(pixelHeight()),
          depth};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  Vector3 local = CameraFrameDirection(*this, screenPoint) * screenPoint.z;
  return transform().position() + transform().rotation() * local;
}

namespace {
// The drawable's size as the window backend last reported it; the engine resets it for tests.
struct ScreenSize {
  int width = 1280;
  int height = 720;
};
ScreenSize& Screen() {
  static ScreenSize size;
  return size;
}
}  // namespace

int Camera::screenWidth() { return Screen().width; }
int Camera::screenHeight() { return Screen().height; }

void Camera::SetScreenSize(int width, int height) {
  Screen().width = width > 0 ? width : 1;
  Screen().height = height > 0 ? height : 1;
}

}  // namespace tf
