/*
 * Logs each page announcement and appends it to one class-wide list, capped at 64 entries, which
 * announcements() exposes and ResetClassState() empties.
 */
#include "game/services/ads/AdPageActions.h"

#include "platform/engine.h"

namespace tf {
const char* AdPageActions::PageName(PageType page) {
  switch (page) {
    case PageType::Menu:
      return "Menu";
    case PageType::LvlSelection:
      return "LvlSelection";
    case PageType::Upgrade:
      return "Upgrade";
    case PageType::InGame:
      return "InGame";
    case PageType::LC:
      return "LC";
    case PageType::LF:
      return "LF";
    case PageType::PreLF:
      return "PreLF";
  }
  return "unknown";
}

void AdPageActions::RunActions(PageType CurrentPage, int32_t LvlNo, int32_t score) {
  // Only the recent ones are kept: a long run announces a page at every page change.
  if (announcements_.size() >= kKeptAnnouncements) announcements_.erase(announcements_.begin());
  // The erase above comes first, so the list never exceeds 64: announcement 65 pushes out the
  // first.
  announcements_.push_back({CurrentPage, LvlNo, score});
  Log::Info(std::string("---- RunActions ") + PageName(CurrentPage) + " level " + std::to_string(LvlNo) + " score " +
            std::to_string(score) + " (no ads yet)");
}

// Hands out the live list: a later announcement or reset changes what the caller sees and can
// invalidate references to its elements.
const std::vector<AdPageActions::Announcement>& AdPageActions::announcements() { return announcements_; }

void AdPageActions::ResetClassState() { announcements_.clear(); }

}  // namespace tf
