// Instanced particle discs.
#include "backends/render_gl/GlParticles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace tf::gl {
namespace {

// Gathers the live particles once a frame into two lists, one for alpha blending and one for
// additive, and draws each list with one instanced call per camera. Collect must run before the
// frame's first Draw, because Draw reads the lists it fills and leaves them intact for the next
// camera. DrawBatch filters a list by the camera's layers, packs it into a shared float buffer and
// uploads that. The vertex shader spreads each disc along the camera's right and up axes, halving
// the size since the corners lie about one unit from the centre.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // xyz, size
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
  vec3 world = aCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (aCentre.w * 0.5);
  vCorner = aCorner;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Alpha is full out to 0.35 of the radius and fades to nothing at the rim; the discard removes the
// octagon's corners outside the disc.
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
  float d = length(vCorner);
  if (d > 1.0) discard;
  fragColour = vec4(vColour.rgb, vColour.a * (1.0 - smoothstep(0.35, 1.0, d)));
}
)";

// An octagon round the unit disc: a square would make the rasteriser shade a fifth more pixels,
// only to throw them away.
constexpr float kEdge = 1.0824f;      // 1 / cos(22.5 degrees): the octagon's corners, so its sides touch the disc
// Must match Octagon(): 8 triangles x 3 corners.
constexpr int kOctagonVertices = 24;  // eight triangles from the centre

// Builds a plain triangle list of x, y pairs. Step 0 gives the centre, (1.0824, 0) and about
// (0.765, 0.765), an eighth of a turn (0.785398 radians) further on.
std::vector<float> Octagon() {
  std::vector<float> corners;
  for (int i = 0; i < 8; ++i) {
    float a0 = static_cast<float>(i) * 0.785398f;
    float a1 = static_cast<float>(i + 1) * 0.785398f;
    corners.insert(corners.end(),
                   {0, 0, std::cos(a0) * kEdge, std::sin(a0) * kEdge, std::cos(a1) * kEdge, std::sin(a1) * kEdge});
  }
  return corners;
}

}  // namespace

GlParticles::GlParticles() : shader_(std::make_unique<GlShader>(kVertex, kFragment, "particles")) {
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &corners_);
  glBindBuffer(GL_ARRAY_BUFFER, corners_);
  std::vector<float> corners = Octagon();
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &instances_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  // Eight floats an instance: centre and size first, then the colour 16 bytes in. DrawBatch must
  // pack in this order.
  const auto stride = static_cast<GLsizei>(8 * sizeof(float));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // A divisor of 1 moves the attribute on once per disc rather than once per corner.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

GlParticles::~GlParticles() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &corners_);
  glDeleteBuffers(1, &instances_);
}

void GlParticles::Collect(const Engine& engine) {
  alpha_.clear();
  additive_.clear();
  for (ParticleEmitter* emitter : engine.FindObjectsOfType<ParticleEmitter>()) {
    if (!emitter->isActiveAndEnabled()) continue;
    auto& batch = emitter->blend == ParticleEmitter::Blend::Additive ? additive_ : alpha_;
    int layer = emitter->gameObject().layer();
    for (const Particle& p : emitter->particles()) {
      const float size = emitter->SizeAt(p);
      const Color colour = emitter->ColourAt(p);
      // An alpha of 0.004 is about one step of an 8-bit channel, so such a particle would not
      // show.
      if (colour.a <= 0.004f || size <= 0) continue;
      batch.push_back({p.position.x, p.position.y, p.position.z, size, colour.r, colour.g, colour.b, colour.a, layer});
    }
  }
}

void GlParticles::Draw(const Camera& camera, const Mat4& viewProjection) {
  if (alpha_.empty() && additive_.empty()) return;
  shader_->Use();
  glUniformMatrix4fv(shader_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m.data());
  Vector3 right = camera.transform().right();
  Vector3 up = camera.transform().up();
  glUniform3f(shader_->Uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(shader_->Uniform("uUp"), up.x, up.y, up.z);
  glEnable(GL_BLEND);
  // Discs are tested against the scene's depth but do not write their own, or the near ones would
  // cut holes in those behind.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawBatch(camera, alpha_);
  // Additive: the colour, weighted by its alpha, is added to what is there.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  DrawBatch(camera, additive_);
  // Back to the state the scene's passes expect; the next depth clear needs depth writes on.
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlParticles::DrawBatch(const Camera& camera, const std::vector<Instance>& batch) {
  upload_.clear();
  for (const Instance& i : batch) {
    if (!Layers::InMask(i.layer, camera.cullingMask)) continue;
    // The layer stays behind: it serves the mask test above, not the shader.
    upload_.insert(upload_.end(), {i.x, i.y, i.z, i.size, i.r, i.g, i.b, i.a});
  }
  if (upload_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(float)), upload_.data(),
               GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, kOctagonVertices, static_cast<GLsizei>(upload_.size() / 8));
  glBindVertexArray(0);
}

}  // namespace tf::gl
