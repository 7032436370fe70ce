#pragma once
// The whole picture of a frame on OpenGL 3.3: the 3D cameras, the blur behind pop-ups, then the
// widgets on top. Needs a current OpenGL context (the window backend makes one).

#include <future>
#include <memory>
#include <string>

#include "backends/render_gl/GlSceneRenderer.h"
#include "backends/render_gl/GlTextures.h"
#include "backends/render_gl/UiPainter.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/resources.h"

namespace tf::gl {

class GlRenderer {
 public:
  // `fonts`: the widgets' fonts when they are being baked elsewhere; else they are baked here.
  explicit GlRenderer(std::future<UiFonts> fonts = {});
  bool ok() const { return scene_->ok(); }

  // Draws the frame into the default framebuffer of width x height pixels.
  void DrawFrame(Engine& engine, int width, int height, float deltaSeconds);
  // The default framebuffer as a picture, top row first.
  std::shared_ptr<Picture> ReadScreen(int width, int height) const;
  // What a camera last drew into the render texture, top row first; null before the first draw.
  std::shared_ptr<Picture> ReadRenderTexture(const RenderTexture& texture);

  // Writes a picture as a PNG file; false (with a logged error) when the file cannot be written.
  static bool WritePng(const Picture& picture, const std::string& path);

 private:
  std::unique_ptr<GlTextures> textures_;
  std::unique_ptr<GlSceneRenderer> scene_;
  std::unique_ptr<UiPainter> ui_;
};

}  // namespace tf::gl
