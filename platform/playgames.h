#pragma once
// The leaderboard and achievement service's SDK as the game uses it: set-up, sign-in, its own
// leaderboard and achievement screens, score and achievement reports. A backend (a desktop
// stand-in, a scriptable fake in tests) is installed as an engine service; without one the
// controller logs that the service is missing and does nothing. Every callback runs on the game
// thread at a later frame, from the backend's hand-back point.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine.h"

namespace tf {

// The client configuration handed to the SDK at set-up. The game asks for nothing beyond the
// defaults (no saved games, no extra scopes), so it carries no settings yet.
struct PlayGamesClientConfiguration {
  class Builder {
   public:
    PlayGamesClientConfiguration Build() const { return {}; }
  };
};

class PlayGamesPlatform : public EngineSystem {
 public:
  virtual const char* name() const = 0;
  virtual void SetDebugLogEnabled(bool enabled) = 0;
  virtual void InitializeInstance(const PlayGamesClientConfiguration& configuration) = 0;
  // Makes the service the active social platform.
  virtual void Activate() = 0;
  // The leaderboard that the leaderboard screen opens on.
  virtual void SetDefaultLeaderboardForUI(const std::string& leaderboardId) = 0;
  // True while the player is signed in.
  virtual bool authenticated() const = 0;
  // One sign-in attempt; `silent` attempts show no dialog. The callback runs once with the outcome.
  virtual void Authenticate(std::function<void(bool success)> callback, bool silent) = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAchievementsUI() = 0;
  // progress is a percentage; 100 unlocks the achievement.
  virtual void ReportProgress(const std::string& achievementId, double progress,
                              std::function<void(bool success)> callback) = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                           std::function<void(bool success)> callback) = 0;
};

}  // namespace tf
