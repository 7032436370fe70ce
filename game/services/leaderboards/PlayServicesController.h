#pragma once
// Stand-in for the leaderboard and achievement service: the main menu's buttons reach it, and until
// the service is connected it only logs that its screens are not available.

namespace tf {

class PlayServicesController {
 public:
  PlayServicesController() = delete;

  static void ShowLeaderBoards();
  static void ShowAchievements();
};

}  // namespace tf
