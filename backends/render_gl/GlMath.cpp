// Matrix helpers for the GL drawing.
#include "backends/render_gl/GlMath.h"

#include <cmath>

namespace tf::gl {

Mat4 Mat4::Identity() {
  Mat4 r;
  for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
  return r;
}

// The offset sits in the last column, so it reaches points through their implied w of 1.
Mat4 Mat4::Translation(Vector3 t) {
  Mat4 r = Identity();
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Scaling(Vector3 s) {
  Mat4 r = Identity();
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

// Each column is the image of one basis axis under q, which is what a rotation matrix holds.
Mat4 Mat4::Rotation(Quaternion q) {
  Mat4 r = Identity();
  const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
  for (int c = 0; c < 3; ++c) {
    r.at(0, c) = axes[c].x;
    r.at(1, c) = axes[c].y;
    r.at(2, c) = axes[c].z;
  }
  return r;
}

// Maps view depth -nearPlane to -1 and -farPlane to 1 after the divide by w, which the -1 in the
// last row sets to -z. With planes 1 and 3 the depth terms are -2 and -3: z = -3 gives (6 - 3) / 3
// = 1. The planes must differ and aspect must not be zero.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  Mat4 r;
  float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  r.at(3, 2) = -1;
  return r;
}

Mat4 Mat4::Orthographic(float halfWidth, float halfHeight, float nearPlane, float farPlane) {
  Mat4 r = Identity();
  r.at(0, 0) = 1 / halfWidth;
  r.at(1, 1) = 1 / halfHeight;
  r.at(2, 2) = -2 / (farPlane - nearPlane);
  r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

// The rows are side, up and backward, since the view looks down -Z. Up must not be parallel to the
// viewing direction, or the cross product leaves no side axis.
Mat4 Mat4::LookAt(Vector3 eye, Vector3 centre, Vector3 up) {
  Vector3 f = (centre - eye).normalized();
  Vector3 s = Vector3::Cross(f, up).normalized();
  Vector3 u = Vector3::Cross(s, f);
  Mat4 r = Identity();
  const Vector3 rows[3] = {s, u, -f};
  for (int i = 0; i < 3; ++i) {
    r.at(i, 0) = rows[i].x;
    r.at(i, 1) = rows[i].y;
    r.at(i, 2) = rows[i].z;
    // Moves the eye itself to the origin of the view.
    r.at(i, 3) = -Vector3::Dot(rows[i], eye);
  }
  return r;
}

// Read right to left: move the camera to the origin, undo its rotation, then mirror Z. A point 5
// units ahead ends at z = -5.
Mat4 Mat4::CameraView(const Transform& camera) {
  Mat4 inverseRotation = Rotation(camera.rotation().inverse());
  return Scaling({1, 1, -1}) * inverseRotation * Translation(-camera.position());
}

Mat4 Mat4::World(const Transform& transform) {
  Mat4 local =
      Translation(transform.localPosition()) * Rotation(transform.localRotation()) * Scaling(transform.localScale());
  return transform.parent() != nullptr ? World(*transform.parent()) * local : local;
}

// The right operand acts first on a point, so the order of factors matters.
Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
      r.at(row, c) = sum;
    }
  }
  return r;
}

// Ignores the bottom row and does not divide by w, so it suits affine matrices but not
// Perspective.
Vector3 Mat4::TransformPoint(Vector3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

std::array<float, 9> Mat4::NormalMatrix() const {
  float a = at(0, 0), b = at(0, 1), c = at(0, 2);
  float d = at(1, 0), e = at(1, 1), f = at(1, 2);
  float g = at(2, 0), h = at(2, 1), i = at(2, 2);
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  // A scale flattened to zero on one axis has no inverse; the factor 0 then yields a zero matrix
  // instead of infinities.
  float inv = std::fabs(det) > 1e-12f ? 1 / det : 0;
  // Inverse transpose = cofactor matrix / det; stored column-major.
  return {(e * i - f * h) * inv, (c * h - b * i) * inv, (b * f - c * e) * inv,
          (f * g - d * i) * inv, (a * i - c * g) * inv, (c * d - a * f) * inv,
          (d * h - e * g) * inv, (b * g - a * h) * inv, (a * e - b * d) * inv};
}

}  // namespace tf::gl
