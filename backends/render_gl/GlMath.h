#pragma once
// 4x4 matrices for drawing, column-major as OpenGL takes them. The engine's world is left-handed
// (Z forward); views mirror Z so that OpenGL's right-handed clip space sees it the right way round.

#include <array>

#include "platform/engine.h"
#include "platform/math.h"

namespace tf::gl {

struct Mat4 {
  std::array<float, 16> m{};  // column-major: m[column * 4 + row]

  static Mat4 Identity();
  static Mat4 Translation(Vector3 t);
  static Mat4 Scaling(Vector3 s);
  static Mat4 Rotation(Quaternion q);
  static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static Mat4 Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane);
  // A right-handed view looking from eye at centre.
  static Mat4 LookAt(Vector3 eye, Vector3 centre, Vector3 up);
  // The world-to-view matrix of a camera at a transform (its scale ignored).
  static Mat4 CameraView(const Transform& camera);
  // The object-to-world matrix of a transform, through its parents.
  static Mat4 World(const Transform& transform);

  Mat4 operator*(const Mat4& o) const;
  float& at(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
  float at(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
  Vector3 TransformPoint(Vector3 p) const;
  // The inverse transpose of the upper 3x3, for normals, column-major.
  std::array<float, 9> NormalMatrix() const;
};

}  // namespace tf::gl
