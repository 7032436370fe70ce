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

// stb_image of 2022 (Debian 12) writes past its Huffman size list when a JPEG's DHT segment
// declares more than 256 codes; a downloaded JPEG could corrupt memory that way. stb looks for
// markers past any bytes it does not expect, so every FF C4 of the file is read as the DHT segment
// stb may take it for (cut off by the end as if zeros followed, as stb reads it), and one that
// holds such a table refuses the picture before stb sees it.
bool JpegHuffmanTablesFit(const std::vector<uint8_t>& bytes) {
  auto at = [&](size_t index) -> size_t { return index < bytes.size() ? bytes[index] : 0; };
  for (size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != 0xff || bytes[i + 1] != 0xc4) continue;
    const size_t end = i + 2 + ((at(i + 2) << 8) | at(i + 3));
    for (size_t table = i + 4; table < end && table < bytes.size();) {  // as stb: while any length is left
      size_t codes = 0;
      for (size_t k = 1; k <= 16; ++k) codes += at(table + k);
      if (codes > 256) return false;
      table += 17 + codes;
    }
  }
  return true;
}

uint32_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// stb_image sizes a PNG's compressed data by what its chunks declare (a 500-byte file can ask for
// 2 GB) and lets the inflated data grow past what the header's size needs (a small file can inflate
// to gigabytes). So the chunks must fit the file, and the image data, inflated here into a buffer
// no larger than the header's picture needs, must fit it; empty when they do, else why not.
std::string PngDataFits(const std::vector<uint8_t>& bytes, int width, int height) {
  std::vector<uint8_t> compressed;
  size_t at = 8;
  for (;;) {
    if (at + 12 > bytes.size()) return "its chunks end before IEND";
    const uint32_t length = BigEndian32(bytes, at);
    if (length > bytes.size() - at - 12) return "a chunk is longer than the file";
    const uint32_t type = BigEndian32(bytes, at + 4);
    if (type == 0x49444154)
      compressed.insert(compressed.end(), bytes.begin() + at + 8, bytes.begin() + at + 8 + length);
    at += 12 + length;
    if (type == 0x49454e44) break;  // IEND
  }
  static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
  const int depth = bytes[24], colourType = bytes[25];
  const int channels = colourType <= 6 ? kChannels[colourType] : 0;
  if (channels == 0 || depth == 0 || depth > 16) return "";  // stb refuses it itself
  // Each row: its filter byte and its pixels; interlacing adds at most two bytes a row per pass.
  const int64_t rowBytes = (int64_t{width} * channels * depth + 7) / 8 + 1;
  const int64_t room = rowBytes * height + 16 * (int64_t{height} + 1);
  if (room > INT32_MAX || compressed.size() > static_cast<size_t>(INT32_MAX)) return "its image data is too large";
  std::vector<char> inflated(static_cast<size_t>(room));
  if (stbi_zlib_decode_buffer(inflated.data(), static_cast<int>(room), reinterpret_cast<const char*>(compressed.data()),
                              static_cast<int>(compressed.size())) < 0) {
    return "its image data does not inflate to the size its header gives";
  }
  return "";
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
  if (bytes[0] == 0xff && !JpegHuffmanTablesFit(bytes)) {
    error = "could not be decoded: a Huffman table of the JPEG holds more than 256 codes";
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
  if (bytes[0] == 0x89) {
    if (std::string why = PngDataFits(bytes, width, height); !why.empty()) {
      error = "could not be decoded: " + why;
      return nullptr;
    }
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
