#pragma once
// The widgets' fonts, rasterised into one texture atlas. Rasterising two faces at the bake size and
// widening the atlas to RGBA takes as long as a good part of the first frame and needs no OpenGL
// context, so the window starts it on a thread of its own before it makes its context.

#include <cstdint>
#include <future>
#include <memory>
#include <span>
#include <string>

struct ImFontAtlas;
struct ImFont;

namespace tf::gl {

struct UiFonts {
  UiFonts();
  ~UiFonts();
  UiFonts(UiFonts&&) noexcept;
  UiFonts& operator=(UiFonts&&) noexcept;

  // Rasterises the fonts on the calling thread.
  static UiFonts Bake();
  // Rasterises them on a thread of its own (on this one when no thread can be had).
  static std::future<UiFonts> StartBaking();

  // The atlas as RGBA, rows top first; empty before baking.
  int width() const { return width_; }
  int height() const { return height_; }
  std::span<const uint8_t> rgba() const;

  std::unique_ptr<ImFontAtlas> atlas;
  ImFont* regular = nullptr;
  ImFont* bold = nullptr;
  // A missing font, for the game's thread to log: the log is not written from other threads.
  std::string warning;

 private:
  const uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace tf::gl
