#pragma once
// A scriptable leaderboard service for tests: the test decides how each sign-in ends, and every
// call is recorded. Outcomes come back at the next frame's hand-back point, as a real SDK's would.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/playgames.h"

namespace tf::testing {

class FakePlayGames final : public PlayGamesPlatform {
 public:
  struct Report {
    std::string id;
    double progress = 0;  // achievements
    int64_t score = 0;    // scores
  };

  // What the next sign-in attempts answer.
  bool signInSucceeds = true;
  bool signedIn = false;
  std::vector<bool> authenticateCalls;  // the silent flag of each attempt
  std::vector<std::string> setUpCalls;
  std::string defaultLeaderboard;
  int leaderboardScreens = 0;
  int achievementScreens = 0;
  std::vector<Report> achievementReports;
  std::vector<Report> scoreReports;

  const char* name() const override { return "fake"; }
  void SetDebugLogEnabled(bool enabled) override { setUpCalls.push_back(enabled ? "debug on" : "debug off"); }
  void InitializeInstance(const PlayGamesClientConfiguration&) override { setUpCalls.push_back("initialize"); }
  void Activate() override { setUpCalls.push_back("activate"); }
  void SetDefaultLeaderboardForUI(const std::string& id) override {
    setUpCalls.push_back("default leaderboard");
    defaultLeaderboard = id;
  }
  bool authenticated() const override { return signedIn; }
  void Authenticate(std::function<void(bool)> callback, bool silent) override {
    authenticateCalls.push_back(silent);
    bool outcome = signInSucceeds;
    pending_.push_back([this, outcome, callback = std::move(callback)] {
      signedIn = outcome;
      if (callback) callback(outcome);
    });
  }
  void ShowLeaderboardUI() override { ++leaderboardScreens; }
  void ShowAchievementsUI() override { ++achievementScreens; }
  void ReportProgress(const std::string& id, double progress, std::function<void(bool)> callback) override {
    achievementReports.push_back({id, progress, 0});
    pending_.push_back([callback = std::move(callback)] { callback(true); });
  }
  void ReportScore(int64_t score, const std::string& id, std::function<void(bool)> callback) override {
    scoreReports.push_back({id, 0, score});
    pending_.push_back([callback = std::move(callback)] { callback(true); });
  }
  void OnInput() override {
    std::vector<std::function<void()>> due;
    due.swap(pending_);
    for (auto& answer : due) answer();
  }

 private:
  std::vector<std::function<void()>> pending_;
};

}  // namespace tf::testing
