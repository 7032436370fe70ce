// Reward notifications: how many reminders a run queues from the stored due time of the last one,
// when each is due, the rotation of texts, kinds and gifts, the push service's refusals, and the
// coin gift of an opened reminder.
#include "game/services/notifications/NotificationController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakePushService.h"
#include "backends/datetime_date/DateCalendar.h"
#include "game/services/ads/AdManager.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/services/rewards/CoinsAddedPopUp.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "support/EngineFixture.h"

namespace tf {
namespace {

using NRT = NotificationController::RewardType;
// The two ids differ so that a test can tell whether the configured id or the category's default
// reached the service.
constexpr const char* kAppId = "0b7c9a6e-1111-2222-3333-444455556666";
constexpr const char* kDefaultAppId = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";
// Tuesday, 22 December 2026 20:00:00 UTC.
constexpr DateTime kLaunch{1797969600};

// Queues reminders through a fake push service against a pinned clock, so that due times can be
// compared as exact strings. Run starts the service and steps until the device's ids and the
// answer to each post have come back. What carries over between launches lives in the preferences:
// the first-run flag, the due time of the last reminder and the index of the next text. Tests
// write those keys before Run to stage a later launch and read them afterwards.
class NotificationControllerTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto push = std::make_unique<testing::FakePushService>();
    push_ = push.get();
    engine().SetService<PushService>(std::move(push));
    clock_ = &engine().SetService<Calendar>(MakeDateCalendar("UTC"));
    // Now must not move while frames are stepped, or the times computed after Run would differ
    // from those the controller posted.
    clock_->PinNow(kLaunch);
    // The welcome gift counts as already received, so the coin checks start from a balance of
    // zero.
    PlayerPrefs::SetString("IsGotWelcomeGift", "true");
    engine().BeginConstruction();
    ads_ = &engine().CreateObject("AdManager").AddComponent<AdManager>();
    ads_->IsMenuLoaded = true;
    ads_->Game_Category = AdManager::GameCategory::Racing;
    engine().CreateObject("CallbacksController").AddComponent<CallbacksController>();
    Object& page = CreateCanvas("CoinsAddedPopUp", 70);
    popUp_ = &page.AddComponent<CoinsAddedPopUp>();
    popUp_->Desc = &CreateUiObject("Desc", &page.transform()).AddComponent<Text>();
    popUp_->RewardDesc = &CreateUiObject("RewardDesc", &page.transform()).AddComponent<Text>();
    notifications_ = &engine().CreateObject("NotificationController").AddComponent<NotificationController>();
    // The three lists are read by the same index: entry 0 is a gift of 100, entry 1 is a plain
    // text without coins, and entry 2 is a gift of 250.
    notifications_->LocalNotifications = {"gift of 100", "come back", "gift of 250"};
    notifications_->RewardTypeList = {NRT::Coins, NRT::None, NRT::Coins};
    notifications_->RewardCoins = {100, 0, 250};
    // Entry 3 is the one the Racing category chosen above falls back to.
    notifications_->DefaultAppIDs[3] = kDefaultAppId;
    engine().EndConstruction();
    engine().Step();
  }

  // Starts the push service and lets the posts of the run go through.
  void Run(int count, int hours = 48) {
    notifications_->TotalNotivationsCount = count;
    notifications_->duration = hours;
    notifications_->initOneSignalWithDisID(kAppId, "");
    // Each answer takes a frame, and the next post waits for the answer to the one before. Twenty
    // frames leave ample room for the ids and the three posts that the largest run makes.
    engine().Step(20);
  }
  // A later launch, `hours` after the first one, in a fresh process on the same saved state.
  void StoreLastDueAt(double hoursFromNow) {
    // Without this flag the controller would treat the launch as a first run. The time is written
    // in the same local format the controller stores itself.
    PlayerPrefs::SetString("firstTime", "false");
    PlayerPrefs::SetString("NotificationTime", clock_->FormatLocal(clock_->Now().AddHours(hoursFromNow)));
  }
  std::vector<std::string> SendAfters() const {
    std::vector<std::string> times;
    // The fake records a post before deciding on it, so refused posts are listed too.
    for (const PushNotificationRequest& r : push_->posted) times.push_back(r.send_after);
    return times;
  }
  std::string In(double hours) const { return clock_->FormatUniversalLong(clock_->Now().AddHours(hours)); }
  std::string Stored() const { return PlayerPrefs::GetString("NotificationTime"); }
  std::string LocalIn(double hours) const { return clock_->FormatLocal(clock_->Now().AddHours(hours)); }

  testing::FakePushService* push_ = nullptr;
  Calendar* clock_ = nullptr;
  AdManager* ads_ = nullptr;
  CoinsAddedPopUp* popUp_ = nullptr;
  NotificationController* notifications_ = nullptr;
};

TEST_F(NotificationControllerTest, FirstRunQueuesOneCoinGiftTwoDaysAhead) {
  notifications_->LocalNotifications = {"gift of 100"};
  Run(1);
  ASSERT_EQ(push_->posted.size(), 1u);
  const PushNotificationRequest& r = push_->posted[0];
  EXPECT_EQ(r.send_after, "Thursday, 24 December 2026 20:00:00 UTC");
  EXPECT_EQ(r.contents.at("en"), "gift of 100");
  EXPECT_EQ(r.include_player_ids, std::vector<std::string>{"player-1"});
  ASSERT_TRUE(r.data.has_value());
  EXPECT_EQ(r.data->at("coins"), "100");
  EXPECT_EQ(PlayerPrefs::GetString("firstTime"), "false");
  // The index moves from 0 to 1, which is past the only text, and so returns to 0.
  EXPECT_EQ(PlayerPrefs::GetInt("LastUsedNotificationID"), 0);  // one entry: the rotation wraps
  EXPECT_EQ(Stored(), LocalIn(48));
  EXPECT_EQ(push_->startedWith, kAppId);
  EXPECT_EQ(push_->logLevel, PushService::LogLevel::VERBOSE);
  EXPECT_EQ(push_->visualLevel, PushService::LogLevel::NONE);
}

TEST_F(NotificationControllerTest, LaterRunsQueueWhatHasBeenDeliveredSinceTheStoredTime) {
  // Times are hours from the pinned now, with reminders 48 hours apart. With three queued and the
  // last due in 134 h, those at 38, 86 and 134 h are all still waiting and nothing is posted. With
  // 84 h to go, only 36 and 84 h remain, so one is added at 84 + 48 = 132 h. A full queue of three
  // reaches 144 h at most, so 500 h cannot be genuine and a full set is queued from now.
  struct Case {
    const char* name;
    int count;
    double lastDueIn;  // hours from now; 1e9 for a damaged value
    std::vector<double> postedAt;
    double storedAfter;
  };
  const Case cases[] = {
      {"one queued, 38 h to go", 1, 38, {}, 38},
      {"one queued, due 2 h ago", 1, -2, {48}, 48},
      {"three queued, 134 h to go", 3, 134, {}, 134},
      {"three queued, 84 h to go", 3, 84, {132}, 132},
      {"three queued, all delivered", 3, -10, {48, 96, 144}, 144},
      {"three queued, one interval exactly", 3, 48, {}, 48},
      {"beyond a full queue: damaged", 3, 500, {48, 96, 144}, 144},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    push_->posted.clear();
    // The stored time is in place before the controller is created, as a real launch would find
    // it.
    StoreLastDueAt(c.lastDueIn);
    // A controller starts the push service only once, so each case needs a new one. The text index
    // carries over from case to case, which is harmless because only times are compared.
    notifications_ = &engine().CreateObject("NotificationController2").AddComponent<NotificationController>();
    notifications_->LocalNotifications = {"a", "b", "c"};
    engine().Step();
    Run(c.count);
    std::vector<std::string> expected;
    for (double h : c.postedAt) expected.push_back(In(h));
    EXPECT_EQ(SendAfters(), expected);
    // When nothing is posted, the stored time stays as it was.
    EXPECT_EQ(Stored(), LocalIn(c.storedAfter));
  }
}

TEST_F(NotificationControllerTest, UnreadableStoredTimeQueuesAFullSetFromNow) {
  // The flag marks a later run, so that the unreadable time is actually read instead of being
  // passed over as on a first launch.
  PlayerPrefs::SetString("firstTime", "false");
  PlayerPrefs::SetString("NotificationTime", "the day after tomorrow");
  Run(2);
  EXPECT_EQ(SendAfters(), (std::vector<std::string>{In(48), In(96)}));
  EXPECT_TRUE(Log::Contains("unreadable"));
}

TEST_F(NotificationControllerTest, TextsKindsAndGiftsRotateAcrossRuns) {
  // Starting at index 2, the three posts use entries 2, 0 and 1, and the next index is 2 again.
  // Entry 1 has no gift, so its post carries no data.
  PlayerPrefs::SetInt("LastUsedNotificationID", 2);
  Run(3);
  ASSERT_EQ(push_->posted.size(), 3u);
  EXPECT_EQ(push_->posted[0].contents.at("en"), "gift of 250");
  EXPECT_EQ(push_->posted[0].data->at("coins"), "250");
  EXPECT_EQ(push_->posted[1].contents.at("en"), "gift of 100");
  EXPECT_EQ(push_->posted[2].contents.at("en"), "come back");
  EXPECT_FALSE(push_->posted[2].data.has_value());
  EXPECT_EQ(PlayerPrefs::GetInt("LastUsedNotificationID"), 2);
}

TEST_F(NotificationControllerTest, StoredIndexPastTheListStartsAtTheFirstEntry) {
  // Index 7 is outside the three entries, so entry 0 is used and 1 is stored as the next.
  PlayerPrefs::SetInt("LastUsedNotificationID", 7);
  Run(1);
  ASSERT_EQ(push_->posted.size(), 1u);
  EXPECT_EQ(push_->posted[0].contents.at("en"), "gift of 100");
  EXPECT_EQ(PlayerPrefs::GetInt("LastUsedNotificationID"), 1);
}

TEST_F(NotificationControllerTest, UnregisteredDevicePostsNothingAndTheNextRunStartsOver) {
  push_->pushToken.reset();
  Run(1);
  EXPECT_TRUE(push_->posted.empty());
  EXPECT_TRUE(Log::Contains("Error Device not recognised"));
  // A stored time of now means that nothing is waiting, so the next launch queues a full set.
  EXPECT_EQ(Stored(), LocalIn(0));  // written before the device answered
  EXPECT_EQ(PlayerPrefs::GetInt("LastUsedNotificationID"), 0);
}

TEST_F(NotificationControllerTest, RefusedPostStopsTheRunAndKeepsTheLastAcceptedTime) {
  push_->acceptPosts = 1;
  Run(3);
  // The first post is accepted and the second refused; the third is never tried. Index and stored
  // time advance only on acceptance, so they stay at entry 1 and 48 h.
  EXPECT_EQ(push_->posted.size(), 2u);  // the refused one and none after it
  EXPECT_TRUE(Log::Contains("Notification Falied to post"));
  EXPECT_EQ(PlayerPrefs::GetInt("LastUsedNotificationID"), 1);
  EXPECT_EQ(Stored(), LocalIn(48));
}

TEST_F(NotificationControllerTest, AppIdComesFromConfigurationElseTheCategoryDefault) {
  struct Case {
    std::string configured;
    std::string used;
  };
  const Case cases[] = {{kAppId, kAppId}, {"", kDefaultAppId}, {"only-the-app-id", kDefaultAppId}};
  for (const Case& c : cases) {
    push_->startedWith.clear();
    notifications_ = &engine().CreateObject("NotificationController2").AddComponent<NotificationController>();
    notifications_->DefaultAppIDs[3] = kDefaultAppId;
    notifications_->OneSignalAppID = c.configured;
    engine().Step();
    // Cleared after the start-up step, so the log checks below cover the start of the service
    // alone.
    Log::Clear();
    notifications_->initOneSignalLocally();
    notifications_->initOneSignalLocally();  // once per run
    EXPECT_EQ(push_->startedWith, c.used);
    EXPECT_EQ(notifications_->startCount(), 1);
    // Ids are settings: neither the app id nor the device's push id reaches the log.
    EXPECT_FALSE(Log::Contains(c.used));
    EXPECT_FALSE(Log::Contains("player-1"));
  }
}

TEST_F(NotificationControllerTest, CategoryWithoutADefaultStartsNothing) {
  ads_->Game_Category = AdManager::GameCategory::Match3;  // no default set for it here
  notifications_->initOneSignalLocally();
  EXPECT_EQ(push_->starts, 0);
}

TEST_F(NotificationControllerTest, OpenedGiftPaysItsCoinsAndShowsThePopUp) {
  // The run comes first because it hands the service the handlers that Open calls. Open calls them
  // directly, so no step is needed before the checks.
  Run(1);
  push_->Open("gift of 250", std::map<std::string, std::string>{{"coins", "250"}});
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 250);
  EXPECT_TRUE(popUp_->gameObject().activeSelf());
  EXPECT_EQ(popUp_->Desc->text, "Thank you for Watching!");
  EXPECT_EQ(popUp_->RewardDesc->text, "Your reward 250 Coins");
  EXPECT_EQ(push_->clears, 1);

  push_->Open("come back", std::nullopt);
  EXPECT_TRUE(Log::Contains("[HandleNotificationOpened] Additional Data == null"));
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 250);
  // The notifications are cleared on each opening, with or without a gift.
  EXPECT_EQ(push_->clears, 2);
}

TEST_F(NotificationControllerTest, BadGiftPayloadPaysNothingAndIsLogged) {
  Run(1);
  // An amount must be plain digits and at most 100000. Signs, spaces, exponents, trailing letters
  // and an empty text are refused, as are a number too large for 32 bits and 100001, the first
  // value over the limit.
  const char* payloads[] = {"-5", "12abc", "", "1e3", "+40", " 7", "99999999999", "100001"};
  for (const char* coins : payloads) {
    SCOPED_TRACE(coins);
    // Without this, the message logged for an earlier payload would satisfy the check for the
    // current one.
    Log::Clear();
    push_->Open("gift", std::map<std::string, std::string>{{"coins", coins}});
    EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 0);
    EXPECT_TRUE(Log::Contains("nothing is paid"));
  }
  // A refused gift still clears the notifications: eight payloads, eight clears.
  EXPECT_EQ(push_->clears, 8);
  push_->Open("gift", std::map<std::string, std::string>{{"coins", "100000"}});
  EXPECT_EQ(PlayerPrefs::GetInt("totalMoney"), 100000);
}

}  // namespace
}  // namespace tf
