/*
 * Keeps the rank titles both as whole text and as split lines, and finds a title by using the rank
 * itself as the line index. After a failed Load there are no lines, so each Title call logs an
 * error and returns an empty string.
 */
#include "game/progression/RankTitles.h"

#include <optional>

#include "game/progression/XpTable.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {

RankTitles RankTitles::Load(const std::string& path) {
  std::optional<std::string> text = Resources::LoadText(path);
  if (!text) {
    Log::Error("rank-title table \"" + path + "\" is missing; rank titles will read empty");
    RankTitles missing;
    // Lets later Title errors still name the table.
    missing.source_ = path;
    return missing;
  }
  return Parse(*text, path);
}

RankTitles RankTitles::Parse(const std::string& text, const std::string& source) {
  RankTitles titles;
  titles.source_ = source;
  titles.text_ = text;
  titles.lines_ = XpTable::SplitLines(text);
  return titles;
}

std::string RankTitles::Title(int32_t rank) const {
  if (rank >= 0 && static_cast<size_t>(rank) < lines_.size()) return lines_[static_cast<size_t>(rank)];
  Log::Error("rank-title table \"" + source_ + "\" has no title for rank " + std::to_string(rank) +
             "; showing an empty title");
  return "";
}

}  // namespace tf
