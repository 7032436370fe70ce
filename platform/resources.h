#pragma once
// Game resources by path below content/data: text documents and pictures. A path names a resource
// without its extension ("XPData/XPData"), as the game's tables are addressed.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace tf {

// The largest picture the game decodes, checked against the picture's header before any pixel is
// decoded: a small download can describe gigabytes of pixels. Set from the services tuning.
struct PictureLimits {
  int32_t maxWidth = 4096;
  int32_t maxHeight = 4096;
  int64_t maxDecodedBytes = int64_t{64} << 20;  // RGBA8, so width * height * 4
};

// Decoded RGBA8 pixels, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::string source;  // path or address it came from, for logs

  // Class-wide, so that every decode obeys the tuning; tests reset it.
  static PictureLimits limits;
  static void ResetLimits() { limits = PictureLimits{}; }

  // Decodes PNG or JPEG bytes within `limits`, on the calling thread; null (with a logged error)
  // when the bytes are not a picture or describe one over the limits.
  static std::shared_ptr<Picture> Decode(const std::vector<uint8_t>& bytes, const std::string& source);
  // The same without logging (for worker threads): `error` says why when null comes back.
  static std::shared_ptr<Picture> Decode(const std::vector<uint8_t>& bytes, const std::string& source,
                                         const PictureLimits& limits, std::string& error);
};

// A picture decoded off the game thread. Written only on the game thread: it is done (with a
// null picture and a logged error on failure) at the input step of a later frame.
struct PictureDecode {
  std::string source;
  bool isDone = false;
  std::shared_ptr<Picture> picture;
};

class Pictures {
 public:
  // Starts decoding on the running engine's picture worker (decoding at once when no engine runs).
  static std::shared_ptr<PictureDecode> DecodeLater(std::vector<uint8_t> bytes, std::string source);
  // A routine wait that ends once the decode is done, either way.
  static WaitUntil Decoded(std::shared_ptr<PictureDecode> decode) {
    return WaitUntil{[decode] { return decode->isDone; }};
  }
  // Blocks until the running engine's worker has finished every decode started so far (not yet
  // handed over), or the limit passes; true when none is left. For tests, which step frames.
  static bool WaitForDecodes(std::chrono::milliseconds limit);
};

class Resources {
 public:
  // The text of a resource, trying the path as given, then with .txt, .xml, .json, .csv; empty when absent.
  static std::optional<std::string> LoadText(const std::string& path);
  // A picture resource (.png, .jpg); null when absent or undecodable.
  static std::shared_ptr<Picture> LoadPicture(const std::string& path);
  static std::optional<std::filesystem::path> Locate(const std::string& path,
                                                     const std::vector<std::string>& extensions);
  // Where resources are read from (by default the content folder found for the running program).
  static void SetRoot(const std::filesystem::path& root);
  static std::filesystem::path root();
};

}  // namespace tf
