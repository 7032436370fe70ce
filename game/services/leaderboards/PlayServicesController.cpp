#include "game/services/leaderboards/PlayServicesController.h"

#include "platform/engine.h"

namespace tf {

void PlayServicesController::ShowLeaderBoards() { Log::Info("---- ShowLeaderBoards: leaderboards not connected yet"); }

void PlayServicesController::ShowAchievements() { Log::Info("---- ShowAchievements: achievements not connected yet"); }

}  // namespace tf
