// What the desktop stand-ins did: each stand-in reports to the services log, which writes one JSON
// object a line and, for --dev, keeps the last few seconds of notes for the window's corner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "backends/desktop_ads/DesktopAdNetworks.h"
#include "backends/desktop_playgames/DesktopPlayGames.h"
#include "backends/desktop_push/DesktopPushService.h"
#include "backends/desktop_serviceslog/JsonServicesLog.h"
#include "backends/device_desktop/DesktopDevice.h"
#include "game/services/ads/AdController.h"
#include "game/services/ads/AdManager.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "platform/playgames.h"
#include "platform/push.h"
#include "runtime/core/ProcessState.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ServicesLogTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The process id keeps test processes running side by side from writing to the same file.
    path_ = fs::temp_directory_path() / ("treadfire-services-" + std::to_string(getpid()) + ".jsonl");
  }
  void TearDown() override {
    EngineFixture::TearDown();
    fs::remove(path_);
  }

  // The engine takes over the log, so the reference is taken before the move empties the pointer;
  // it is good only while the engine keeps that log installed.
  JsonServicesLog& InstallLog(bool notices) {
    auto log = std::make_unique<JsonServicesLog>(path_, notices);
    JsonServicesLog& installed = *log;
    engine().SetService<ServicesLog>(std::move(log));
    return installed;
  }

  // Reads the whole file afresh on each call while the log is still installed, so a record counts
  // only once it has reached the file. A line that is not valid JSON makes the parse throw, which
  // fails the test.
  std::vector<json> Lines() const {
    std::vector<json> lines;
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  fs::path path_;
};

// The stand-ins as the game drives them; each case does one thing a player would meet.
TEST_F(ServicesLogTest, EachStandInSaysWhatItDidAsOneJsonLine) {
  InstallLog(false);
  struct Case {
    const char* name;
    std::function<void(Engine&)> act;
    json expected;  // the line without its time
  };
  // Declared ahead of the interstitial, which is handed this listener by reference: locals go in
  // reverse order, so the listener outlives the ad.
  struct NoListener final : AdmobInterstitialListener {
    void HandleOnAdLoaded() override {}
    void HandleOnAdFailedToLoad(const std::string&) override {}
    void HandleOnAdOpened() override {}
    void HandleOnAdClosed() override {}
    void HandleOnAdLeftApplication() override {}
  } listener;
  // Kept outside the case's lambda so that the ad lives on after the lambda returns.
  std::unique_ptr<AdmobInterstitialAd> interstitial;
  engine().SetService<AdNetworks>(MakeDesktopAdNetworks());
  engine().SetService<PushService>(MakeDesktopPushService());
  engine().SetService<PlayGamesPlatform>(MakeDesktopPlayGames());
  DesktopDevice device("");  // checks and reports links, opens nothing
  // The cases run in this order on one engine, so what one of them leaves behind, such as the
  // sign-in before the score, is still there for the next.
  const Case cases[] = {
      {"an AdMob interstitial",
       [&](Engine& e) {
         interstitial = e.Service<AdNetworks>()->admob().CreateInterstitial("unit-7", listener);
         interstitial->LoadAd(AdRequest{});
         e.Step();
         interstitial->Show();
       },
       {{"event", "interstitial shown"}, {"network", "AdMob"}, {"placement", "unit-7"}}},
      {"an IronSource video",
       [](Engine& e) { e.Service<AdNetworks>()->ironSource().showRewardedVideo(); },
       {{"event", "rewarded video watched"}, {"network", "IronSource"}, {"placement", "DefaultRewardedVideo"}}},
      {"a Vela video",
       [](Engine& e) { e.Service<AdNetworks>()->vela().Show("rewardedVideo", [](VelaShowResult) {}); },
       {{"event", "rewarded video watched"}, {"network", "Vela"}, {"placement", "rewardedVideo"}}},
      {"a reward notification",
       [](Engine& e) {
         PushNotificationRequest request;
         request.contents = {{"en", "Your 50 coins are waiting"}};
         request.send_after = "2026-12-26 09:00:00 GMT+0000";
         // The coins go out as the text "50", but the expected line holds the number 50, so the
         // conversion is checked too.
         request.data = std::map<std::string, std::string>{{"coins", "50"}};
         e.Service<PushService>()->PostNotification(
             request, [] {}, [](const std::string&) {});
       },
       {{"event", "notification queued"},
        {"deliver_at", "2026-12-26 09:00:00 GMT+0000"},
        {"coins", 50},
        {"text", "Your 50 coins are waiting"}}},
      {"a score while signed in",
       [](Engine& e) {
         PlayGamesPlatform& games = *e.Service<PlayGamesPlatform>();
         games.InitializeInstance(PlayGamesClientConfiguration{});
         games.Authenticate([](bool) {}, true);
         e.Step();
         games.ReportScore(1200, "board-1", [](bool) {});
       },
       {{"event", "leaderboard report"}, {"leaderboard", "board-1"}, {"score", 1200}}},
      {"an achievement",
       [](Engine& e) { e.Service<PlayGamesPlatform>()->ReportProgress("ach-3", 100.0, {}); },
       {{"event", "achievement unlocked"}, {"achievement", "ach-3"}}},
      {"a store link",
       [](Engine&) { Device::OpenURL("market://details?id=com.example.game"); },
       {{"event", "link opened"}, {"url", "market://details?id=com.example.game"}}},
  };
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act(engine());
    std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), seen + 1);
    json line = lines.back();
    EXPECT_TRUE(line["time"].is_number());
    // The time differs from run to run, so it is only checked to be a number and then dropped; the
    // rest is compared whole, and an unexpected extra field fails.
    line.erase("time");
    EXPECT_EQ(line, c.expected);
    seen = lines.size();
  }
  Device::OpenURL("file:///etc/passwd");
  EXPECT_EQ(Lines().size(), seen) << "a refused link is not reported as opened";
  EXPECT_TRUE(engine().Service<ServicesLog>()->Notices().empty()) << "no corner notice without --dev";
}

TEST_F(ServicesLogTest, TheCornerShowsTheLatestNotesForSixSecondsOfRealTime) {
  JsonServicesLog& log = InstallLog(true);
  // Eight notes go in and notes 3 to 8 are expected back, so the list keeps the newest six, oldest
  // first.
  for (int i = 1; i <= 8; i++) log.Record({"link opened", {}, "note " + std::to_string(i)});
  std::vector<std::string> shown = log.Notices();
  ASSERT_EQ(shown.size(), JsonServicesLog::kMaxNotices);
  EXPECT_EQ(shown.front(), "note 3");
  EXPECT_EQ(shown.back(), "note 8");
  Time::SetTimeScale(0);  // a paused game: the notes go by real time all the same
  // Counted at 60 frames a second, the first notes are 5 seconds old when the late one arrives.
  // After 61 more frames they have passed 6 seconds and are gone, while the late note is about 1
  // second old; the last 300 frames bring it to 361 and it goes too.
  engine().Step(5 * 60);
  log.Record({"link opened", {}, "late note"});
  engine().Step(61);
  EXPECT_EQ(log.Notices(), std::vector<std::string>{"late note"});
  engine().Step(5 * 60);
  EXPECT_TRUE(log.Notices().empty());
  // Dropping a note from the corner takes nothing from the file: all 8 + 1 records are there.
  EXPECT_EQ(Lines().size(), 9u);
}

// Runs without the fixture, so it resets the process state and makes its own engine before the
// log.
TEST(JsonServicesLogTest, AFileThatCannotBeWrittenLeavesTheNoticesWorking) {
  ResetProcessState();
  Engine engine;
  JsonServicesLog log(fs::path("/nonexistent-dir/services.jsonl"), true);
  EXPECT_FALSE(log.ok());
  log.Record({"link opened", {}, "still shown"});
  EXPECT_EQ(log.Notices(), std::vector<std::string>{"still shown"});
  // The byte 0xff cannot occur in UTF-8, and the JSON library's default is to throw on it when
  // writing. The expected text has the replacement character U+FFFD (ef bf bd) in its place, and
  // also fixes the order of the fields: time, event, then the rest.
  EXPECT_EQ(JsonServicesLog::JsonLine({"x", {{"text", std::string("bad \xff byte")}}, ""}, 1.5),
            "{\"time\":1.5,\"event\":\"x\",\"text\":\"bad \xef\xbf\xbd byte\"}");
}

}  // namespace
}  // namespace tf
