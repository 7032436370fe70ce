#pragma once
// A scriptable push service: the test decides whether the device is registered and whether the
// service accepts each post. Answers come back at the next frame's input step, as a real SDK's do.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/push.h"

namespace tf::testing {

class FakePushService final : public PushService {
 public:
  // What the next answers say.
  std::optional<std::string> pushToken = "token";
  std::string userId = "player-1";
  // Posts accepted before the service starts refusing (-1: accept all).
  int acceptPosts = -1;

  std::vector<PushNotificationRequest> posted;
  std::string startedWith;
  PushHandlers handlers;
  int starts = 0;
  int clears = 0;
  LogLevel logLevel = LogLevel::NONE;
  LogLevel visualLevel = LogLevel::VERBOSE;

  const char* name() const override { return "fake"; }
  void SetLogLevel(LogLevel inLogLevel, LogLevel inVisualLevel) override {
    logLevel = inLogLevel;
    visualLevel = inVisualLevel;
  }
  void StartInit(const std::string& appID, PushHandlers h) override {
    startedWith = appID;
    handlers = std::move(h);
    starts++;
  }
  void SetInFocusDisplayType(OSInFocusDisplayOption) override {}
  OSPermissionSubscriptionState GetPermissionSubscriptionState() const override {
    return OSPermissionSubscriptionState{pushToken.has_value(), userId};
  }
  void IdsAvailable(IdsCallback callback) override {
    Later([this, callback = std::move(callback)] { callback(userId, pushToken); });
  }
  void PostNotification(const PushNotificationRequest& request, std::function<void()> onSuccess,
                        std::function<void(const std::string&)> onFailure) override {
    posted.push_back(request);
    bool accept = acceptPosts != 0;
    if (acceptPosts > 0) acceptPosts--;
    if (accept) {
      Later(std::move(onSuccess));
    } else {
      Later([onFailure = std::move(onFailure)] { onFailure("refused"); });
    }
  }
  void ClearOneSignalNotifications() override { clears++; }

  void OnInput() override {
    std::vector<std::function<void()>> due;
    due.swap(pending_);
    for (auto& answer : due) answer();
  }

  // The player opens a notification carrying `data` (absent: none).
  void Open(const std::string& body, std::optional<std::map<std::string, std::string>> data) {
    OSNotificationOpenedResult result;
    result.notification.payload.body = body;
    result.notification.payload.additionalData = std::move(data);
    handlers.notificationOpened(result);
  }

 private:
  void Later(std::function<void()> answer) { pending_.push_back(std::move(answer)); }
  std::vector<std::function<void()>> pending_;
};

}  // namespace tf::testing
