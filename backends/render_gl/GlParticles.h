#pragma once
// Draws every emitter's particles as soft camera-facing discs: the particles of one blend go into
// one instance buffer and one draw call, so that a battle full of smoke costs two calls a camera.

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "backends/render_gl/GlMath.h"
#include "backends/render_gl/GlShader.h"
#include "platform/camera.h"
#include "platform/render.h"

namespace tf::gl {

class GlParticles {
 public:
  GlParticles();
  ~GlParticles();
  GlParticles(const GlParticles&) = delete;
  GlParticles& operator=(const GlParticles&) = delete;

  bool ok() const { return shader_->ok(); }
  // Gathers the live particles of the enabled emitters, once a frame, with the size and colour of
  // their present age.
  void Collect(const Engine& engine);
  // Draws the gathered particles that `camera` takes in, over the depth of the opaque scene.
  void Draw(const Camera& camera, const Mat4& viewProjection);
  size_t count() const { return alpha_.size() + additive_.size(); }

 private:
  struct Instance {
    float x, y, z, size;
    float r, g, b, a;
    int layer;
  };
  void DrawBatch(const Camera& camera, const std::vector<Instance>& batch);

  std::unique_ptr<GlShader> shader_;
  GLuint vao_ = 0, corners_ = 0, instances_ = 0;
  std::vector<Instance> alpha_;
  std::vector<Instance> additive_;
  std::vector<float> upload_;
};

}  // namespace tf::gl
