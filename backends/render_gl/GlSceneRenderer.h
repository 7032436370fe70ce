#pragma once
// Draws the 3D scene: every camera by depth, the ones with a render texture into it (the minimap) and
// the others into the window; mesh renderers on the layers a camera takes in; one sun with shadows;
// the blur behind pop-ups.

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "backends/render_gl/GlMath.h"
#include "backends/render_gl/GlShader.h"
#include "backends/render_gl/GlTextures.h"
#include "platform/camera.h"
#include "platform/render.h"

namespace tf::gl {

class GlSceneRenderer {
 public:
  explicit GlSceneRenderer(GlTextures& textures);
  ~GlSceneRenderer();
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

  bool ok() const { return lit_->ok() && depthOnly_->ok() && blur_->ok(); }
  // Draws every camera; the window's cameras into the default framebuffer of width x height.
  void Draw(const Engine& engine, int width, int height, bool blur);

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
  };
  struct Sun {
    Vector3 direction{0.3f, -0.8f, 0.5f};
    Vector3 colour{1, 1, 1};
    Vector3 ambient{0.35f, 0.37f, 0.42f};
    bool shadows = false;
    float shadowStrength = 0.75f;
    Mat4 viewProjection = Mat4::Identity();
  };
  struct DrawItem {
    const MeshRenderer* renderer;
    Mat4 world;
    int layer;
    bool transparent;
  };

  void UploadMeshes();
  Sun FindSun(const Engine& engine) const;
  std::vector<DrawItem> CollectItems(const Engine& engine) const;
  void DrawShadowMap(Sun& sun, const Camera* viewer, const std::vector<DrawItem>& items);
  void DrawCamera(const Camera& camera, float aspect, const Sun& sun, const std::vector<DrawItem>& items);
  void DrawItems(const Mat4& viewProjection, const Sun& sun, const std::vector<const DrawItem*>& items);
  void BlurToScreen(int width, int height);
  void DrawFullScreen(GLuint texture, float directionX, float directionY, float dim);

  GlTextures& textures_;
  std::array<GpuMesh, 5> meshes_{};
  std::unique_ptr<GlShader> lit_;
  std::unique_ptr<GlShader> depthOnly_;
  std::unique_ptr<GlShader> blur_;
  GLuint shadowFramebuffer_ = 0;
  GLuint shadowTexture_ = 0;
  GLuint emptyVao_ = 0;
  Target scene_;
  Target blurA_;
  Target blurB_;
};

}  // namespace tf::gl
