#pragma once
// Draws the 3D scene: every camera by depth, the ones with a render texture into it (the minimap) and
// the others into the window; mesh renderers (model nodes or primitives) on the layers a camera takes
// in; one sun with shadows; the sky and fog; particles; the blur behind pop-ups.

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "backends/render_gl/GlMath.h"
#include "backends/render_gl/GlModels.h"
#include "backends/render_gl/GlParticles.h"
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

  bool ok() const {
    return lit_->ok() && depthOnly_->ok() && blur_->ok() && sky_->ok() && vignette_->ok() && particles_.ok();
  }
  // Particles drawn in the last frame, for the benchmark's label.
  size_t particleCount() const { return particles_.count(); }
  // Draws every camera; the window's cameras into the default framebuffer of width x height.
  void Draw(const Engine& engine, int width, int height, bool blur);

 private:
  struct Sun {
    Vector3 direction{0.3f, -0.8f, 0.5f};
    Vector3 colour{1, 1, 1};
    Vector3 ambient{0.35f, 0.37f, 0.42f};
    bool shadows = false;
    float shadowStrength = 0.75f;
    Mat4 viewProjection = Mat4::Identity();
    const Atmosphere* atmosphere = nullptr;
  };
  struct DrawItem {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    std::shared_ptr<Picture> picture;
    Color colour;
    Mat4 world;
    int layer;
    bool transparent;
  };

  Sun FindSun(const Engine& engine) const;  // the light alone, before any sky tints it
  static Sun UnderSky(Sun sun, const Atmosphere& atmosphere);
  static const Atmosphere* SceneAtmosphere(const Engine& engine);
  std::vector<DrawItem> CollectItems(const Engine& engine);
  void DrawShadowMap(Sun& sun, const Camera* viewer, const std::vector<DrawItem>& items);
  void DrawCamera(const Camera& camera, float aspect, const Sun& sun, const std::vector<DrawItem>& items);
  void DrawSky(const Camera& camera, float aspect, const Sun& sun);
  void DrawVignette(const ScreenVignette& vignette);
  void DrawItems(const Mat4& viewProjection, Vector3 eye, bool fog, const Sun& sun,
                 const std::vector<const DrawItem*>& items);
  void BlurToScreen(int width, int height);
  void DrawFullScreen(GLuint texture, float directionX, float directionY, float dim);

  GlTextures& textures_;
  GlModels models_;
  GlParticles particles_;
  std::unique_ptr<GlShader> lit_;
  std::unique_ptr<GlShader> depthOnly_;
  std::unique_ptr<GlShader> blur_;
  std::unique_ptr<GlShader> sky_;
  std::unique_ptr<GlShader> vignette_;
  GLuint shadowFramebuffer_ = 0;
  GLuint shadowTexture_ = 0;
  GLuint emptyVao_ = 0;
  Target scene_;
  Target blurA_;
  Target blurB_;
};

}  // namespace tf::gl
