// Picture decoding through stb_image.
#include <stb/stb_image.h>

#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {

std::shared_ptr<Picture> Picture::Decode(const std::vector<uint8_t>& bytes, const std::string& source) {
  int width = 0;
  int height = 0;
  int channels = 0;
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    Log::Error("picture " + source + " is empty or too large");
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    Log::Error("picture " + source + " could not be decoded: " + stbi_failure_reason());
    return nullptr;
  }
  auto picture = std::make_shared<Picture>();
  picture->width = width;
  picture->height = height;
  picture->source = source;
  picture->rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(pixels);
  return picture;
}

}  // namespace tf
