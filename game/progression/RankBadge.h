#pragma once
// Badge pictures: a badge folder, a slash and a number. Before the first prestige the folder is
// "Ranks" and the number a rank; after it the folder is "Ranks/Prestiges" and the number a prestige
// level (or the rank, as the screen showing it decides).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/resources.h"

namespace tf {

class RankBadge {
 public:
  static constexpr const char* kRankFolder = "Ranks";
  static constexpr const char* kPrestigeFolder = "Ranks/Prestiges";

  // "Ranks/3". An empty folder (the saved folder before the XP state was first set up) means the
  // rank folder, so a fresh install asks for a rank badge instead of a path outside the folders.
  static std::string Path(const std::string& folder, int32_t number);
  // The picture, or null with a logged error when it is missing or unreadable; the caller keeps
  // whatever its badge showed before.
  static std::shared_ptr<Picture> Load(const std::string& folder, int32_t number);
};

}  // namespace tf
