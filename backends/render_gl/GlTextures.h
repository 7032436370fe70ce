#pragma once
// GPU copies of pictures and the off-screen targets that cameras draw into. A picture is uploaded
// the first time it is drawn and dropped when the game lets go of it.

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "platform/render.h"
#include "platform/resources.h"

namespace tf::gl {

// A colour texture with a depth buffer to draw into.
struct Target {
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;

  void Resize(int width, int height, bool withDepth);
  void Release();
};

class GlTextures {
 public:
  GlTextures();
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // The texture of a picture: a camera's render texture, an uploaded picture, or plain white for a
  // missing or empty picture. `flipped` is set for render textures, whose first row is the bottom.
  GLuint Lookup(const std::shared_ptr<Picture>& picture, bool* flipped = nullptr);
  GLuint white() const { return white_; }
  Target& TargetFor(const std::shared_ptr<RenderTexture>& texture);
  // The target of a render texture, or null when no camera has drawn into it yet.
  Target* FindTarget(const RenderTexture& texture);
  // Drops the GPU copies of pictures and render textures that nothing holds any more.
  void Sweep();

 private:
  struct Uploaded {
    std::weak_ptr<Picture> picture;
    GLuint texture = 0;
  };
  struct RenderTarget {
    std::weak_ptr<RenderTexture> texture;
    const Picture* picture = nullptr;
    Target target;
  };
  std::unordered_map<const Picture*, Uploaded> uploaded_;
  std::unordered_map<const RenderTexture*, RenderTarget> targets_;
  GLuint white_ = 0;
};

}  // namespace tf::gl
