#include "backends/render_gl/UiFonts.h"

#include <imgui.h>

#include <filesystem>
#include <system_error>

namespace tf::gl {
namespace {

// Pixels; drawn larger or smaller by scaling. Big enough that a 48-point title at 1080p (x1.5)
// is drawn from a sharper bake than it needs, not blown up from a smaller one.
constexpr float kFontBakeSize = 64;
constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

UiFonts::UiFonts() = default;
UiFonts::~UiFonts() = default;
UiFonts::UiFonts(UiFonts&&) noexcept = default;
UiFonts& UiFonts::operator=(UiFonts&&) noexcept = default;

UiFonts UiFonts::Bake() {
  UiFonts fonts;
  fonts.atlas = std::make_unique<ImFontAtlas>();
  ImFontAtlas& atlas = *fonts.atlas;
  if (std::filesystem::exists(kFontRegular)) fonts.regular = atlas.AddFontFromFileTTF(kFontRegular, kFontBakeSize);
  if (std::filesystem::exists(kFontBold)) fonts.bold = atlas.AddFontFromFileTTF(kFontBold, kFontBakeSize);
  if (fonts.regular == nullptr) {
    fonts.warning = std::string("font ") + kFontRegular + " is missing; texts use the built-in pixel font";
    ImFontConfig config;
    config.SizePixels = kFontBakeSize / 2;
    fonts.regular = atlas.AddFontDefault(&config);
  }
  if (fonts.bold == nullptr) fonts.bold = fonts.regular;
  // The RGBA copy is what the drawing uploads; the atlas keeps it, so the first frame only uploads.
  unsigned char* pixels = nullptr;
  atlas.GetTexDataAsRGBA32(&pixels, &fonts.width_, &fonts.height_);
  fonts.pixels_ = pixels;
  return fonts;
}

std::future<UiFonts> UiFonts::StartBaking() {
  try {
    return std::async(std::launch::async, &UiFonts::Bake);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, &UiFonts::Bake);
  }
}

std::span<const uint8_t> UiFonts::rgba() const {
  if (pixels_ == nullptr) return {};
  return {pixels_, static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4};
}

}  // namespace tf::gl
