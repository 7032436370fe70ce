// Resources read from content/data by path.
#include "platform/resources.h"

#include <fstream>

#include "platform/engine.h"
#include "runtime/resources/ContentDirectory.h"

namespace tf {
namespace {
std::filesystem::path& Root() {
  static std::filesystem::path root = DefaultContentDirectory();
  return root;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty vector, which a caller can tell from the nullopt of a file that
  // would not open.
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A resource path names something below the root; anything that climbs out of it is refused.
bool StaysInside(const std::string& path) {
  std::filesystem::path p(path);
  // Joining an absolute path to the root would replace the root altogether.
  if (p.is_absolute()) return false;
  for (const auto& part : p) {
    // Judged part by part, without resolving the path: "a..b" passes, while "a/../b" is refused
    // although it would end up inside.
    if (part == "..") return false;
  }
  return true;
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) { Root() = root; }
std::filesystem::path Resources::root() { return Root(); }

std::optional<std::filesystem::path> Resources::Locate(const std::string& path,
                                                       const std::vector<std::string>& extensions) {
  if (!StaysInside(path)) {
    Log::Error("resource path \"" + path + "\" leaves the resource folder");
    return std::nullopt;
  }
  // With an error code the file tests answer false on failure instead of throwing.
  std::error_code ec;
  std::filesystem::path base = Root() / path;
  if (std::filesystem::is_regular_file(base, ec)) return base;
  for (const std::string& ext : extensions) {
    std::filesystem::path candidate = base;
    // Appended, not swapped: "icon.v2" is tried as "icon.v2.png". The exact name comes first, then
    // the extensions in the caller's order.
    candidate += ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  auto found = Locate(path, {".txt", ".xml", ".json", ".csv"});
  if (!found) return std::nullopt;
  auto bytes = ReadBytes(*found);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<Picture> Resources::LoadPicture(const std::string& path) {
  auto found = Locate(path, {".png", ".jpg", ".jpeg"});
  if (!found) return nullptr;
  auto bytes = ReadBytes(*found);
  if (!bytes) return nullptr;
  // The located path, extension included, is passed along as the source name.
  return Picture::Decode(*bytes, found->string());
}

}  // namespace tf
