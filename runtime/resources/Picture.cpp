// Picture decoding through stb_image, bounded by the picture limits before any pixel is decoded.
#include <stb/stb_image.h>

#include <climits>
#include <cstring>

#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {

PictureLimits Picture::limits;

namespace {

// stb reads many formats; the game's pictures are PNG or JPEG, and nothing else is parsed.
bool IsPngOrJpeg(const std::vector<uint8_t>& bytes) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0) return true;
  return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

}  // namespace

std::shared_ptr<Picture> Picture::Decode(const std::vector<uint8_t>& bytes, const std::string& source,
                                         const PictureLimits& limits, std::string& error) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "is empty or too large";
    return nullptr;
  }
  if (!IsPngOrJpeg(bytes)) {
    error = "could not be decoded: not a PNG or JPEG picture";
    return nullptr;
  }
  const int size = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &channels)) {
    error = std::string("could not be decoded: ") + stbi_failure_reason();
    return nullptr;
  }
  const int64_t decodedBytes = int64_t{width} * int64_t{height} * 4;
  if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight ||
      decodedBytes > limits.maxDecodedBytes) {
    error = "is refused: " + std::to_string(width) + "x" + std::to_string(height) + " pixels (" +
            std::to_string(decodedBytes) + " bytes decoded) is over the limit of " + std::to_string(limits.maxWidth) +
            "x" + std::to_string(limits.maxHeight) + " and " + std::to_string(limits.maxDecodedBytes) + " bytes";
    return nullptr;
  }
  int decodedWidth = 0, decodedHeight = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &decodedWidth, &decodedHeight, &channels, 4);
  if (pixels == nullptr) {
    error = std::string("could not be decoded: ") + stbi_failure_reason();
    return nullptr;
  }
  if (decodedWidth != width || decodedHeight != height) {  // the header read twice must agree
    stbi_image_free(pixels);
    error = "could not be decoded: its size changed while decoding";
    return nullptr;
  }
  auto picture = std::make_shared<Picture>();
  picture->width = width;
  picture->height = height;
  picture->source = source;
  picture->rgba.assign(pixels, pixels + static_cast<size_t>(decodedBytes));
  stbi_image_free(pixels);
  return picture;
}

std::shared_ptr<Picture> Picture::Decode(const std::vector<uint8_t>& bytes, const std::string& source) {
  std::string error;
  std::shared_ptr<Picture> picture = Decode(bytes, source, limits, error);
  if (picture == nullptr) Log::Error("picture " + source + " " + error);
  return picture;
}

}  // namespace tf
