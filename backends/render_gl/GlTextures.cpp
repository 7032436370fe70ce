// Picture uploads and render targets.
#include "backends/render_gl/GlTextures.h"

namespace tf::gl {
namespace {

// Null pixels allocate the storage without filling it, which is how a render target gets its
// colour texture. The new texture stays bound on return.
GLuint MakeTexture(int width, int height, const void* rgba, bool repeat) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // There are no mipmaps, and the default minifying filter expects them: without this line the
  // texture would count as incomplete and not sample.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return texture;
}

}  // namespace

// Cheap to call every frame, as an unchanged size returns at once. Otherwise the old objects are
// freed, the contents are lost and framebuffer 0 is left bound, so a caller has to bind the target
// after this call.
void Target::Resize(int w, int h, bool withDepth) {
  if (framebuffer != 0 && w == width && h == height) return;
  Release();
  width = w;
  height = h;
  colour = MakeTexture(w, h, nullptr, false);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  if (withDepth) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Zeroing the ids and the size makes a second call harmless and forces the next Resize to build
// everything again.
void Target::Release() {
  if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
  if (colour != 0) glDeleteTextures(1, &colour);
  if (depth != 0) glDeleteRenderbuffers(1, &depth);
  framebuffer = colour = depth = 0;
  width = height = 0;
}

GlTextures::GlTextures() {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white, true);
}

// Deletes OpenGL objects, so the context that made them must still be current.
GlTextures::~GlTextures() {
  for (auto& [key, entry] : uploaded_) glDeleteTextures(1, &entry.texture);
  for (auto& [key, entry] : targets_) entry.target.Release();
  glDeleteTextures(1, &white_);
}

// Render textures are tried first, matched by the address of their picture. Other pictures are
// uploaded on first use and found in the cache afterwards.
GLuint GlTextures::Lookup(const std::shared_ptr<Picture>& picture, bool* flipped) {
  if (flipped != nullptr) *flipped = false;
  if (!picture) return white_;
  for (auto& [key, entry] : targets_) {
    // The expiry check keeps a dead target, not yet swept, from answering for a new picture that
    // got the same address.
    if (entry.picture == picture.get() && !entry.texture.expired()) {
      if (flipped != nullptr) *flipped = true;
      return entry.target.colour;
    }
  }
  // Four bytes to a pixel: 64 x 32 needs 8192. OpenGL reads that many from the pointer whatever
  // the vector holds, so a mismatch gets the white texture instead.
  size_t expected = static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 4;
  if (picture->width <= 0 || picture->height <= 0 || picture->rgba.size() != expected) return white_;
  auto it = uploaded_.find(picture.get());
  // The map is keyed by raw address, so a hit only counts if the weak pointer still leads to this
  // very picture.
  if (it != uploaded_.end() && it->second.picture.lock() == picture) return it->second.texture;
  if (it != uploaded_.end()) glDeleteTextures(1, &it->second.texture);  // a new picture at a reused address
  GLuint texture = MakeTexture(picture->width, picture->height, picture->rgba.data(), true);
  uploaded_[picture.get()] = {picture, texture};
  return texture;
}

// Creates the entry on first use. The reference stays good while other targets are added, since
// unordered_map does not move its elements, but ends when Sweep erases the entry.
Target& GlTextures::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
  RenderTarget& entry = targets_[texture.get()];
  // True for a fresh entry and also for a new render texture at a dead one's address; the old
  // target must not be passed on to it.
  if (entry.texture.lock() != texture) {
    entry.target.Release();
    entry.texture = texture;
  }
  entry.picture = texture->picture().get();
  entry.target.Resize(texture->width(), texture->height(), true);
  return entry.target;
}

Target* GlTextures::FindTarget(const RenderTexture& texture) {
  auto it = targets_.find(&texture);
  return it == targets_.end() || it->second.texture.expired() ? nullptr : &it->second.target;
}

// Expired entries hold no game object, only OpenGL ones, so these are freed before the entry is
// erased; after that their ids would be lost.
void GlTextures::Sweep() {
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (!it->second.picture.expired()) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.texture);
    it = uploaded_.erase(it);
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (!it->second.texture.expired()) {
      ++it;
      continue;
    }
    it->second.target.Release();
    it = targets_.erase(it);
  }
}

}  // namespace tf::gl
