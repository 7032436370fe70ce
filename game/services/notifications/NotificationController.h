#pragma once
// The reward notifications: once per run, after the configuration documents, starts the push
// service, works out from the delivery time of the last queued reminder how many new ones the queue
// needs and posts them to this device, each due a fixed number of hours after the one before. The
// texts, kinds and coin gifts come from three parallel lists used in rotation. Opening a reminder
// that carries a coin gift pays it and shows the coin pop-up.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/engine.h"

namespace tf {

class Calendar;
class PushService;
struct OSNotification;
struct OSNotificationOpenedResult;
struct PushStateChange;

class NotificationController : public Component {
 public:
  enum class RewardType : int32_t { None = 0, Coins = 1 };

  // The app id used when the configuration brings none: one per game category, by its number
  // (Action, Tapping and Other share one). Settings of the build, filled with the scene's tuning.
  static constexpr size_t kCategoryCount = 8;

  std::vector<std::string> LocalNotifications;  // texts, sent as the English content
  std::vector<RewardType> RewardTypeList;       // kind of each text
  std::vector<int32_t> RewardCoins;             // coins of each text's gift
  int32_t duration = 48;                        // hours between two queued notifications
  std::string OneSignalAppID;                   // push application id, from the configuration documents
  std::string GoogleProjectID;                  // sender project id; kept, never handed to the push service
  int32_t NotificationIndex = 0;
  DateTime nextTime;
  int32_t NoOfNotificationsToSet = 0;
  int32_t TotalNotivationsCount = 1;  // how many notifications the queue is meant to hold
  std::array<std::string, kCategoryCount> DefaultAppIDs;
  // The largest gift an opened notification may pay; anything above it is not one of ours.
  int32_t MaxNotificationCoins = 100000;

  static NotificationController* instance;
  static DateTime lasttime;     // due time of the last queued notification, as far as this run knows
  static DateTime currentTime;  // when this run's schedule was computed

  // A push application id has the form of a UUID: 8-4-4-4-12 hexadecimal digits.
  static bool IsAppIdForm(const std::string& appId);
  // An id shown in the log only as whether it is there and how long it is.
  static std::string Masked(const std::string& id);
  // The coins of an opened notification's "coins" text: a decimal whole number from 0 to `limit`.
  static std::optional<int32_t> ParseGiftCoins(const std::string& text, int32_t limit);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Chooses the app id and starts the push service; once per run, after the category document.
  void initOneSignalLocally();
  void initOneSignalWithDisID(const std::string& appID, const std::string& googleId);
  // The scheduling run: how many notifications to post from the stored time of the last one.
  void GetTimeNSetNotification();
  // Posts up to NotificationsCount notifications, one after another's acceptance.
  void SetNotification(int32_t NotificationsCount);
  void GoToNextNotification();
  void HandleNotificationReceived(const OSNotification& notification);
  void HandleNotificationOpened(const OSNotificationOpenedResult& result);

  // Times this run asked to start the push service (it must be at most once).
  int startCount() const { return startCount_; }

 private:
  PushService* Push() const;
  Calendar* Clock() const;
  std::optional<std::string> ChooseAppId() const;
  void StartFullSet(Calendar& clock);
  void ScheduleFromStoredTime(Calendar& clock);
  void PostNext(int32_t remaining, const std::string& userId);
  void StoreLastTime();
  static void LogStateChange(const char* what, const PushStateChange& change);

  int startCount_ = 0;
};

}  // namespace tf
