#pragma once
// Stand-in for the per-page ad actions that the services object will carry: every page of the game
// announces itself here when it comes on screen. Until the ad pacing exists this only logs the
// announcement and remembers it, so pages can be checked for what they announce.

#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class AdPageActions {
 public:
  // The page kinds, numbered as the ad tuning counts them.
  enum class PageType : int32_t { Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6 };

  struct Announcement {
    PageType page;
    int32_t LvlNo;
    int32_t score;
    bool operator==(const Announcement&) const = default;
  };

  static constexpr size_t kKeptAnnouncements = 64;

  AdPageActions() = delete;

  static void RunActions(PageType CurrentPage, int32_t LvlNo, int32_t score);
  static const char* PageName(PageType page);
  // The latest announcements of the run, oldest first.
  static const std::vector<Announcement>& announcements();
  // Forgets the announcements (a fresh process, for tests).
  static void ResetClassState();

 private:
  static inline std::vector<Announcement> announcements_;
};

}  // namespace tf
