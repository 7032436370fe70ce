// Frame drawing and read-backs.
#include "backends/render_gl/GlRenderer.h"

#include <stb/stb_image_write.h>

#include "backends/render_gl/DevNotices.h"
#include "platform/postfx.h"

namespace tf::gl {
namespace {

// Reads the bound framebuffer; OpenGL hands rows bottom first, pictures keep the top row first.
std::shared_ptr<Picture> ReadBound(int width, int height, const std::string& source) {
  auto picture = std::make_shared<Picture>();
  picture->width = width;
  picture->height = height;
  picture->source = source;
  // Four bytes a pixel, RGBA.
  size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> rows(rowBytes * static_cast<size_t>(height));
  // Rows are packed without padding, as the rowBytes arithmetic below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  picture->rgba.resize(rows.size());
  // Turns the rows over: with a height of 3, picture row 0 comes from row 2 as read, row 1 from
  // row 1 and row 2 from row 0.
  for (int y = 0; y < height; ++y) {
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(height - 1 - y)), rowBytes,
                picture->rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y)));
  }
  return picture;
}

}  // namespace

// The textures come first because the scene and the widgets are both built on them; as members are
// destroyed in reverse order, the textures also go last.
GlRenderer::GlRenderer(std::future<UiFonts> fonts)
    : textures_(std::make_unique<GlTextures>()),
      scene_(std::make_unique<GlSceneRenderer>(*textures_)),
      ui_(std::make_unique<UiPainter>(*textures_, std::move(fonts))) {}

// Order is what layers the picture: the scene ends with the default framebuffer bound and depth
// test and culling off, then the widgets and the notices go over it.
void GlRenderer::DrawFrame(Engine& engine, int width, int height, float deltaSeconds) {
  textures_->Sweep();
  scene_->Draw(engine, width, height, PostProcessingBehaviour::BlurWanted(engine));
  ui_->Paint(engine, width, height, deltaSeconds);
  DevNotices::Draw(engine, width, height);
}

// Reads the back buffer, so call it after DrawFrame and before the window swaps its buffers.
std::shared_ptr<Picture> GlRenderer::ReadScreen(int width, int height) const {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  return ReadBound(width, height, "screen");
}

// Leaves the default framebuffer bound, whatever was bound before.
std::shared_ptr<Picture> GlRenderer::ReadRenderTexture(const RenderTexture& texture) {
  Target* target = textures_->FindTarget(texture);
  if (target == nullptr) return nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
  auto picture = ReadBound(target->width, target->height, texture.picture()->source);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return picture;
}

bool GlRenderer::WritePng(const Picture& picture, const std::string& path) {
  // The PNG writer trusts the sizes it is given, so the bytes must match them exactly: a 2 x 2
  // picture needs 16. A mismatch is refused here rather than read past the end.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
    Log::Error("screenshot " + path + " not written: the picture is empty");
    return false;
  }
  // The last argument is the length of a row in bytes; a result of 0 means failure.
  if (stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) == 0) {
    Log::Error("screenshot " + path + " could not be written");
    return false;
  }
  Log::Info("screenshot written to " + path);
  return true;
}

}  // namespace tf::gl
