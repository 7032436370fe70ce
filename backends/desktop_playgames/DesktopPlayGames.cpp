/*
 * Answers the game's sign-in, score and achievement calls from memory that lasts as long as the
 * object. Each result is decided here, but its callback goes through pending_ and runs when
 * OnInput drains the queue. Reports are accepted only once a sign-in has been drained, and that
 * sign-in succeeds only if InitializeInstance has been called by then.
 */
#include "backends/desktop_playgames/DesktopPlayGames.h"

#include <set>
#include <utility>

#include "platform/event_queue.h"
#include "platform/services_log.h"

namespace tf {
namespace {

class DesktopPlayGames final : public PlayGamesPlatform {
 public:
  const char* name() const override { return "desktop stand-in"; }
  void SetDebugLogEnabled(bool enabled) override { debugLog_ = enabled; }
  void InitializeInstance(const PlayGamesClientConfiguration&) override { initialized_ = true; }
  void Activate() override { Note("activated"); }
  void SetDefaultLeaderboardForUI(const std::string& leaderboardId) override { leaderboardId_ = leaderboardId; }
  bool authenticated() const override { return signedIn_; }

  void Authenticate(std::function<void(bool)> callback, bool silent) override {
    Note(silent ? "silent sign-in as the local player" : "sign-in as the local player");
    HandBack([this, callback = std::move(callback)] {
      // Set at the drain, before the callback, so code run by the callback already sees
      // authenticated() as true. A silent sign-in differs only in its log note.
      signedIn_ = initialized_;
      if (callback) callback(signedIn_);
    });
  }

  void ShowLeaderboardUI() override {
    Log::Info("leaderboards (desktop stand-in): best score this run " + std::to_string(bestScore_));
  }

  void ShowAchievementsUI() override {
    Log::Info("leaderboards (desktop stand-in): " + std::to_string(unlocked_.size()) +
              " achievements unlocked this run");
  }

  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> callback) override {
    // Decided at the call, not at the drain: a report made right after Authenticate, before the
    // next OnInput, is answered false.
    bool ok = signedIn_ && !achievementId.empty();
    // Partial progress is accepted but not kept: 50.0 answers true and unlocks nothing. Reporting
    // 100.0 twice writes two notes, but the set counts the achievement once.
    if (ok && progress >= 100.0) {
      unlocked_.insert(achievementId);
      ServicesLog::Report({"achievement unlocked", {{"achievement", achievementId}}, "achievement " + achievementId});
    }
    HandBack([ok, callback = std::move(callback)] {
      if (callback) callback(ok);
    });
  }

  void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback) override {
    bool ok = signedIn_ && !leaderboardId.empty();
    // One best score is shared by all leaderboards. A lower score is still noted and answered
    // true; only the maximum stays unchanged.
    if (ok && score > bestScore_) bestScore_ = score;
    if (ok) {
      ServicesLog::Report({"leaderboard report",
                           {{"leaderboard", leaderboardId}, {"score", score}},
                           "score " + std::to_string(score) + " to " + leaderboardId});
    }
    HandBack([ok, callback = std::move(callback)] {
      if (callback) callback(ok);
    });
  }

  // The hand-back point: answers asked for since the last frame run here.
  void OnInput() override { pending_.Drain(); }

 private:
  void HandBack(std::function<void()> answer) { pending_.Post(std::move(answer)); }
  void Note(const std::string& what) const {
    if (debugLog_) Log::Info("leaderboards (desktop stand-in): " + what);
  }

  bool debugLog_ = false;
  bool initialized_ = false;
  bool signedIn_ = false;
  std::string leaderboardId_;
  int64_t bestScore_ = 0;
  std::set<std::string> unlocked_;
  EventQueue pending_;
};

}  // namespace

std::unique_ptr<PlayGamesPlatform> MakeDesktopPlayGames() { return std::make_unique<DesktopPlayGames>(); }

}  // namespace tf
