/*
 * Joins a badge folder and a number into a resource path and loads the picture found there. A
 * failed load logs the full path, so callers only have to test for null.
 */
#include "game/progression/RankBadge.h"

#include "platform/engine.h"

namespace tf {

std::string RankBadge::Path(const std::string& folder, int32_t number) {
  return (folder.empty() ? std::string(kRankFolder) : folder) + "/" + std::to_string(number);
}

std::shared_ptr<Picture> RankBadge::Load(const std::string& folder, int32_t number) {
  std::string path = Path(folder, number);
  std::shared_ptr<Picture> picture = Resources::LoadPicture(path);
  if (!picture)
    Log::Error("badge picture \"" + path + "\" is missing or unreadable; the badge keeps its previous picture");
  return picture;
}

}  // namespace tf
