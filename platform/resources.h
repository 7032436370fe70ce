#pragma once
// Game resources by path below content/data: text documents and pictures. A path names a resource
// without its extension ("XPData/XPData"), as the game's tables are addressed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tf {

// Decoded RGBA8 pixels, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::string source;  // path or address it came from, for logs

  // Decodes PNG or JPEG bytes; null (with a logged error) when the bytes are not a picture.
  static std::shared_ptr<Picture> Decode(const std::vector<uint8_t>& bytes, const std::string& source);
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
