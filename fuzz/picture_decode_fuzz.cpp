// Feeds arbitrary bytes to the picture decoding that every downloaded picture goes through: it must
// refuse or decode, never crash, and never hand back a picture over the limits, whatever its header
// claims. Run: picture_decode_fuzz fuzz/corpus/picture_decode
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Small limits, so that the fuzzer reaches the refusal as often as the decoding.
  static const tf::PictureLimits limits{.maxWidth = 512, .maxHeight = 512, .maxDecodedBytes = 512 * 256 * 4};
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  auto picture = tf::Picture::Decode(bytes, "fuzz", limits, error);
  if (picture == nullptr) {
    if (error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  const int64_t decoded = int64_t{picture->width} * picture->height * 4;
  if (picture->width <= 0 || picture->height <= 0 || picture->width > limits.maxWidth ||
      picture->height > limits.maxHeight || decoded > limits.maxDecodedBytes ||
      picture->rgba.size() != static_cast<size_t>(decoded)) {
    std::abort();
  }
  return 0;
}
