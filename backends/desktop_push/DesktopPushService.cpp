/*
 * Accepts push requests and turns each notification into a log line and a services note instead of
 * delivering it. Id and success callbacks are queued in pending_ and run when OnInput drains it,
 * never inside the call that asked for them. StartInit sets the flag that makes the subscription
 * state report a user id.
 */
#include "backends/desktop_push/DesktopPushService.h"

#include <cstdlib>
#include <utility>

#include "platform/event_queue.h"
#include "platform/services_log.h"

namespace tf {
namespace {

constexpr const char* kDesktopUserId = "desktop-player";
constexpr const char* kDesktopPushToken = "desktop-token";

class DesktopPushService final : public PushService {
 public:
  const char* name() const override { return "desktop stand-in"; }

  void SetLogLevel(LogLevel, LogLevel) override {}

  void StartInit(const std::string&, PushHandlers handlers) override {
    handlers_ = std::move(handlers);
    started_ = true;
    Log::Info("push (desktop stand-in): started; notifications are accepted but never delivered");
  }

  void SetInFocusDisplayType(OSInFocusDisplayOption) override {}

  OSPermissionSubscriptionState GetPermissionSubscriptionState() const override {
    // Before StartInit the state is unsubscribed with an empty user id; afterwards it carries the
    // fixed desktop id.
    return OSPermissionSubscriptionState{started_, started_ ? kDesktopUserId : ""};
  }

  void IdsAvailable(IdsCallback callback) override {
    HandBack([callback = std::move(callback)] { callback(kDesktopUserId, std::string(kDesktopPushToken)); });
  }

  void PostNotification(const PushNotificationRequest& request, std::function<void()> onSuccess,
                        std::function<void(const std::string&)>) override {
    Log::Info("push (desktop stand-in): notification queued for " + request.send_after +
              (request.data ? " with data" : ""));
    // Noted before the success answer is queued, so the note already exists when onSuccess runs.
    // The failure callback is never used.
    Queued(request);
    HandBack(std::move(onSuccess));
  }

  void ClearOneSignalNotifications() override {}

  // The hand-back point: answers queued since the last frame run here, on the game thread.
  void OnInput() override { pending_.Drain(); }

 private:
  void HandBack(std::function<void()> answer) { pending_.Post(std::move(answer)); }

  static void Queued(const PushNotificationRequest& request) {
    // The summary starts empty because its wording depends on the coins read below.
    ServiceNote note{"notification queued", {{"deliver_at", request.send_after}}, ""};
    int64_t coins = 0;
    if (request.data) {
      auto found = request.data->find("coins");
      // Parses leading decimal digits: "250" gives 250, while a missing key or text without a
      // number leaves 0.
      if (found != request.data->end()) coins = std::strtoll(found->second.c_str(), nullptr, 10);
    }
    // Written even when it is 0, unlike the text field, which appears only if the request has an
    // "en" text. The summary names coins only above 0.
    note.fields.emplace_back("coins", coins);
    auto text = request.contents.find("en");
    if (text != request.contents.end()) note.fields.emplace_back("text", text->second);
    note.summary =
        "notification for " + request.send_after + (coins > 0 ? ", " + std::to_string(coins) + " coins" : "");
    ServicesLog::Report(note);
  }

  PushHandlers handlers_;
  bool started_ = false;
  EventQueue pending_;
};

}  // namespace

std::unique_ptr<PushService> MakeDesktopPushService() { return std::make_unique<DesktopPushService>(); }

}  // namespace tf
