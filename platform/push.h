#pragma once
// The push-notification service's SDK as the game uses it: start it with the app id, learn this
// device's ids, queue a notification for later delivery to this device, hear about notifications
// that arrive or that the player opens, clear the tray. A backend (a desktop stand-in, a
// scriptable fake in tests) is installed as an engine service; without one the game schedules
// nothing.
//
// Every callback runs on the game thread, from the backend's part of the frame (its OnInput hand-back
// point), never inside the call that asked for it: an SDK that answers on its own thread queues the
// answer for the next frame.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace tf {

// The create-notification parameters of one notification. The fields are named after the keys
// the push service reads.
struct PushNotificationRequest {
  static constexpr const char* kContents = "contents";
  static constexpr const char* kIncludePlayerIds = "include_player_ids";
  static constexpr const char* kSendAfter = "send_after";
  static constexpr const char* kData = "data";

  std::map<std::string, std::string> contents;             // language ("en") -> text
  std::vector<std::string> include_player_ids;             // the devices it goes to
  std::string send_after;                                  // universal delivery time, to the second
  std::optional<std::map<std::string, std::string>> data;  // extra data handed back when opened
};

// What the SDK hands over about a notification that arrived or was opened.
struct OSNotificationPayload {
  std::string notificationID;  // the push service's id of this notification
  std::string body;
  // Absent when the notification carried no data. Values come as the texts they were sent as.
  std::optional<std::map<std::string, std::string>> additionalData;
};

struct OSNotification {
  enum class DisplayType : int32_t { None = 0, InAppAlert = 1, Notification = 2 };
  DisplayType displayType = DisplayType::Notification;
  OSNotificationPayload payload;
};

struct OSNotificationOpenedResult {
  OSNotification notification;
};

// Change reports of the three observed states, written to the log only.
struct PushStateChange {
  std::string from;
  std::string to;
};

struct OSPermissionSubscriptionState {
  bool subscribed = false;
  std::string userId;
};

struct PushHandlers {
  std::function<void(const OSNotification&)> notificationReceived;
  std::function<void(const OSNotificationOpenedResult&)> notificationOpened;
  std::function<void(const PushStateChange&)> permissionChanged;
  std::function<void(const PushStateChange&)> subscriptionChanged;
  std::function<void(const PushStateChange&)> emailSubscriptionChanged;
};

class PushService : public EngineSystem {
 public:
  enum class LogLevel : int32_t { NONE = 0, FATAL = 1, ERROR = 2, WARN = 3, INFO = 4, DEBUG = 5, VERBOSE = 6 };
  enum class OSInFocusDisplayOption : int32_t { None = 0, InAppAlert = 1, Notification = 2 };

  // Told this device's push user id and push token; the token is absent while the device is not
  // registered with the push service.
  using IdsCallback = std::function<void(const std::string& userId, const std::optional<std::string>& pushToken)>;

  virtual const char* name() const = 0;
  virtual void SetLogLevel(LogLevel inLogLevel, LogLevel inVisualLevel) = 0;
  // Starts the SDK for the app; after this the handlers hear of notifications and state changes.
  virtual void StartInit(const std::string& appID, PushHandlers handlers) = 0;
  virtual void SetInFocusDisplayType(OSInFocusDisplayOption option) = 0;
  virtual OSPermissionSubscriptionState GetPermissionSubscriptionState() const = 0;
  // The callback runs once, at a later frame.
  virtual void IdsAvailable(IdsCallback callback) = 0;
  // Queues the notification on the push service; exactly one of the callbacks runs, at a later frame.
  virtual void PostNotification(const PushNotificationRequest& request, std::function<void()> onSuccess,
                                std::function<void(const std::string& error)> onFailure) = 0;
  virtual void ClearOneSignalNotifications() = 0;
};

}  // namespace tf
