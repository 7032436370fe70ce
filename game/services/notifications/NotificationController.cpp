/*
 * Runs a chain of callbacks that tops up this device's queue of timed push messages. Starting the
 * service ends in the scheduling step, which turns the saved due time of the last message into a
 * count and a base time in lasttime. SetNotification and PostNext then alternate: each accepted
 * post moves lasttime one interval on and the rotation one text on, until the count is used up or
 * a post fails, and the time reached is saved. Separately, the opened handler reads the coins a
 * message carries and passes them to CallbacksController.
 */
#include "game/services/notifications/NotificationController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "game/GameClassState.h"
#include "game/services/ads/AdManager.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/state/SavedKeys.h"
#include "platform/prefs.h"
#include "platform/push.h"

namespace tf {

NotificationController* NotificationController::instance = ClassWide(instance);
DateTime NotificationController::lasttime = ClassWide(lasttime);
DateTime NotificationController::currentTime = ClassWide(currentTime);

bool NotificationController::IsAppIdForm(const std::string& appId) {
  // Indexes of the dashes in 8-4-4-4-12: the first follows 8 digits, the next comes 4 digits and a
  // dash later, at 13. Of the 36 characters, the other 32 must be hexadecimal digits, in upper or
  // lower case.
  static constexpr std::array<size_t, 4> kDashes{8, 13, 18, 23};
  if (appId.size() != 36) return false;
  for (size_t i = 0; i < appId.size(); ++i) {
    bool dash = std::find(kDashes.begin(), kDashes.end(), i) != kDashes.end();
    // The cast is needed because isxdigit is undefined for a negative char, which a non-ASCII byte
    // can be.
    if (dash ? appId[i] != '-' : !std::isxdigit(static_cast<unsigned char>(appId[i]))) return false;
  }
  return true;
}

std::string NotificationController::Masked(const std::string& id) {
  return id.empty() ? "(none)" : "(set, " + std::to_string(id.size()) + " characters)";
}

std::optional<int32_t> NotificationController::ParseGiftCoins(const std::string& text, int32_t limit) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "250" gives 250 while "250x", " 250" and "+250" are
  // refused. Parsing into 64 bits lets a number such as 3000000000 reach the limit test instead of
  // wrapping; one too large even for that comes back as an error in ec.
  if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > limit) return std::nullopt;
  return static_cast<int32_t>(value);
}

PushService* NotificationController::Push() const { return gameObject().engine().Service<PushService>(); }
Calendar* NotificationController::Clock() const { return gameObject().engine().Service<Calendar>(); }

void NotificationController::Awake() { instance = this; }

void NotificationController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void NotificationController::Start() {
  if (Calendar* clock = Clock()) Log::Info("------- notifications: it is now " + clock->FormatLocal(clock->Now()));
  // Everything the SDK has to say goes to the log; nothing of it shows on screen.
  if (PushService* push = Push()) push->SetLogLevel(PushService::LogLevel::VERBOSE, PushService::LogLevel::NONE);
}

// A well-formed configured id wins, and only without one is the category looked at, so a missing
// AdManager matters only on that second path. The category number is checked against the array
// before it is used as an index. Each way of finding no id is logged and returns nullopt, which
// leaves the service unstarted.
std::optional<std::string> NotificationController::ChooseAppId() const {
  if (!OneSignalAppID.empty()) {
    if (IsAppIdForm(OneSignalAppID)) return OneSignalAppID;
    Log::Warning("------- the configured push app id is not a UUID; the category's default is used");
  }
  if (AdManager::instance == nullptr) {
    Log::Warning("------- no services object, so no game category: the push service is not started");
    return std::nullopt;
  }
  auto category = static_cast<int32_t>(AdManager::instance->Game_Category);
  if (category < 0 || static_cast<size_t>(category) >= kCategoryCount) {
    Log::Warning("------- game category " + std::to_string(category) + " has no push app id; not started");
    return std::nullopt;
  }
  const std::string& fallback = DefaultAppIDs[static_cast<size_t>(category)];
  if (!IsAppIdForm(fallback)) {
    Log::Warning("------- the default push app id of category " + std::to_string(category) +
                 " is not set to a UUID; the push service is not started");
    return std::nullopt;
  }
  return fallback;
}

void NotificationController::initOneSignalLocally() {
  if (startCount_ > 0) {
    Log::Warning("------- the push service was started already in this run");
    return;
  }
  // Counted before the id is chosen, so a run that finds no usable id has also spent its one
  // attempt.
  startCount_++;
  std::optional<std::string> appId = ChooseAppId();
  if (!appId) return;
  initOneSignalWithDisID(*appId, GoogleProjectID);
}

void NotificationController::initOneSignalWithDisID(const std::string& appID, const std::string& /*googleId*/) {
  PushService* push = Push();
  if (push == nullptr) {
    Log::Warning("------- no push service on this device: no reward notifications");
    return;
  }
  // The handlers may run long after this call, so they hold a Ref and test it each time rather
  // than keep a bare this pointer.
  Ref<NotificationController> self = this;
  PushHandlers handlers;
  handlers.notificationReceived = [self](const OSNotification& n) {
    if (NotificationController* c = self.get()) c->HandleNotificationReceived(n);
  };
  handlers.notificationOpened = [self](const OSNotificationOpenedResult& r) {
    if (NotificationController* c = self.get()) c->HandleNotificationOpened(r);
  };
  handlers.permissionChanged = [](const PushStateChange& c) { LogStateChange("notification permission", c); };
  handlers.subscriptionChanged = [](const PushStateChange& c) { LogStateChange("push registration", c); };
  handlers.emailSubscriptionChanged = [](const PushStateChange& c) { LogStateChange("e-mail registration", c); };
  Log::Info("------- starting the push service, app id " + Masked(appID));
  push->StartInit(appID, std::move(handlers));
  push->SetInFocusDisplayType(PushService::OSInFocusDisplayOption::Notification);
  OSPermissionSubscriptionState state = push->GetPermissionSubscriptionState();
  Log::Info(std::string("------- push subscribed: ") + (state.subscribed ? "true" : "false") + ", user id " +
            Masked(state.userId));
  // Comes last because posting needs the service that StartInit has just been given its app id and
  // handlers for.
  GetTimeNSetNotification();
}

void NotificationController::LogStateChange(const char* what, const PushStateChange& change) {
  Log::Info(std::string("------- ") + what + " changed from \"" + change.from + "\" to \"" + change.to + "\"");
}

void NotificationController::GetTimeNSetNotification() {
  Calendar* clock = Clock();
  if (clock == nullptr) {
    Log::Warning("------- no calendar on this device: no reward notifications are scheduled");
    return;
  }
  // The schedule divides by duration, so zero must not get through, and a negative count would
  // give std::clamp an upper bound below its lower one. A count of 0 passes and simply posts
  // nothing.
  if (duration <= 0 || TotalNotivationsCount < 0) {
    Log::Error("------- notification tuning out of range (hours " + std::to_string(duration) + ", count " +
               std::to_string(TotalNotivationsCount) + "): nothing is scheduled");
    return;
  }
  if (!PlayerPrefs::HasKey(keys::kNotificationFirstTime)) {
    PlayerPrefs::SetString(keys::kNotificationFirstTime, "false");
    StartFullSet(*clock);
    // Stored before any post is answered: a run whose posts never go through finds a past time.
    StoreLastTime();
    return;
  }
  ScheduleFromStoredTime(*clock);
}

void NotificationController::StartFullSet(Calendar& clock) {
  NoOfNotificationsToSet = TotalNotivationsCount;
  lasttime = clock.Now();
  // Both times start equal, so the first message waits exactly one interval: with 48 hours and a
  // count of 3, the messages fall due 48, 96 and 144 hours from now.
  currentTime = lasttime;
  SetNotification(TotalNotivationsCount);
}

// Works from H, the hours left until the last queued message is due. More than one interval left
// tops the queue up, a positive H within one interval posts nothing, and zero or less starts a
// full set.
void NotificationController::ScheduleFromStoredTime(Calendar& clock) {
  // Widened to 64 bits so that the product D * C cannot overflow.
  const int64_t D = duration;
  const int64_t C = TotalNotivationsCount;
  currentTime = clock.Now();
  std::optional<DateTime> stored = clock.ParseLocal(PlayerPrefs::GetString(keys::kNotificationTime));
  // Negative once the last message's time has passed. A value that cannot be read counts as 0 and
  // so ends in a full set.
  double H = stored ? stored->HoursSince(currentTime) : 0.0;
  if (!stored) {
    Log::Warning("------- the stored notification time is missing or unreadable; a full set is queued");
  } else if (H > static_cast<double>(D * C)) {
    // Later than a full queue can reach: the clock was set back or the value is damaged. Trusting
    // it would hold every reminder back until that time.
    Log::Warning("------- the stored notification time lies beyond a full queue; a full set is queued");
    stored.reset();
    H = 0.0;
  }
  lasttime = stored ? *stored : currentTime;
  if (H / static_cast<double>(D) > 1.0) {
    auto R = static_cast<int64_t>(std::nearbyint(H));  // halves go to the even neighbour
    // Hours from R up to the next multiple of D. With D = 48 and H = 60, R % D is 12 and extra is
    // 36.
    int64_t extra = R % D == 0 ? 0 : D - R % D;
    // Whole intervals that still fit between the last due time and the end of a full queue: with C
    // = 3, (144 - 60) / 48 gives 1 message to add.
    int64_t N = std::clamp<int64_t>((D * C - static_cast<int64_t>(std::trunc(H))) / D, 0, C);
    // The base the new messages are counted from: 48 * (3 - 1) - 36 = 60 hours from now, where the
    // last queued one stands, so the added message falls due at hour 108.
    lasttime = currentTime.AddHours(static_cast<double>(D * (C - N) - extra));
    NoOfNotificationsToSet = static_cast<int32_t>(N);
    SetNotification(NoOfNotificationsToSet);
  } else if (H > 0.0) {
    Log::Info("------- the last queued notification is due within one interval; nothing to queue");
  } else {
    StartFullSet(clock);
  }
}

// Also the step that continues the chain: PostNext calls it again with one fewer after each
// accepted post. A count of 0 or less ends it here without touching the stored time.
void NotificationController::SetNotification(int32_t NotificationsCount) {
  if (NotificationsCount <= 0) return;
  if (LocalNotifications.empty()) {
    Log::Warning("------- no notification texts: nothing is posted");
    return;
  }
  PushService* push = Push();
  if (push == nullptr) return;
  Ref<NotificationController> self = this;
  push->IdsAvailable([self, NotificationsCount](const std::string& userId, const std::optional<std::string>& token) {
    NotificationController* controller = self.get();
    if (controller == nullptr) return;
    // Without a token the chain stops, and the stored time stays as it was.
    if (!token) {
      Log::Error("Error Device not recognised");
      return;
    }
    controller->PostNext(NotificationsCount, userId);
  });
}

void NotificationController::PostNext(int32_t remaining, const std::string& userId) {
  Calendar* clock = Clock();
  PushService* push = Push();
  if (clock == nullptr || push == nullptr) return;
  // Relies on lasttime being the due time of the message before this one, while wait is measured
  // from currentTime, which stays fixed for the whole chain.
  nextTime = lasttime.AddHours(duration);
  double wait = nextTime.HoursSince(currentTime);
  NotificationIndex = PlayerPrefs::GetInt(keys::kLastNotificationId, 0);
  // The saved index may come from a run with a longer list of texts, so it is checked before it is
  // used.
  if (NotificationIndex < 0 || static_cast<size_t>(NotificationIndex) >= LocalNotifications.size()) {
    NotificationIndex = 0;
  }
  auto index = static_cast<size_t>(NotificationIndex);

  PushNotificationRequest request;
  // The kind and coin lists may be shorter than the texts: a text with no kind entry is sent
  // without data and pays nothing when opened, and a coin text with no amount carries 0.
  if (index < RewardTypeList.size() && RewardTypeList[index] == RewardType::Coins) {
    int32_t coins = index < RewardCoins.size() ? RewardCoins[index] : 0;
    request.data = std::map<std::string, std::string>{{"coins", std::to_string(coins)}};
  }
  request.contents = {{"en", LocalNotifications[index]}};
  request.include_player_ids = {userId};
  request.send_after = clock->FormatUniversalLong(clock->Now().AddHours(wait));

  Ref<NotificationController> self = this;
  push->PostNotification(
      request,
      [self, remaining] {
        NotificationController* controller = self.get();
        if (controller == nullptr) return;
        controller->GoToNextNotification();
        // Must move on before SetNotification runs, because the next PostNext adds its interval to
        // lasttime; otherwise two messages would share a due time. It also waits for acceptance,
        // so a failed post never counts as queued.
        lasttime = controller->nextTime;
        if (remaining - 1 > 0) {
          controller->SetNotification(remaining - 1);
        } else {
          controller->StoreLastTime();
        }
      },
      [self](const std::string& /*error*/) {
        Log::Warning("Notification Falied to post");
        // Saves the due time of the last accepted message and drops the rest of the chain; a later
        // run works out afresh how many are missing.
        if (NotificationController* controller = self.get()) controller->StoreLastTime();
      });
}

void NotificationController::GoToNextNotification() {
  NotificationIndex += 1;
  // With 3 texts, index 2 becomes 3 and wraps to 0. The size is cast before the subtraction so
  // that an empty list gives -1 and not a huge unsigned number.
  if (NotificationIndex > static_cast<int32_t>(LocalNotifications.size()) - 1) NotificationIndex = 0;
  // Stored after every accepted post, so the rotation carries on across runs and PostNext can read
  // it back.
  PlayerPrefs::SetInt(keys::kLastNotificationId, NotificationIndex);
}

void NotificationController::StoreLastTime() {
  if (Calendar* clock = Clock()) PlayerPrefs::SetString(keys::kNotificationTime, clock->FormatLocal(lasttime));
}

// Only writes to the log; a gift is paid when the message is opened, not when it arrives.
void NotificationController::HandleNotificationReceived(const OSNotification& notification) {
  const OSNotificationPayload& payload = notification.payload;
  std::string data = "none";
  if (payload.additionalData) {
    data.clear();
    for (const auto& [key, value] : *payload.additionalData) data += (data.empty() ? "" : ", ") + key + "=" + value;
  }
  Log::Info("[HandleNotificationReceived] body \"" + payload.body + "\", display type " +
            std::to_string(static_cast<int32_t>(notification.displayType)) + ", data " + data);
}

void NotificationController::HandleNotificationOpened(const OSNotificationOpenedResult& result) {
  const OSNotificationPayload& payload = result.notification.payload;
  Log::Info("[HandleNotificationOpened] body \"" + payload.body + "\"");
  if (!payload.additionalData) {
    Log::Info("[HandleNotificationOpened] Additional Data == null");
  } else if (auto found = payload.additionalData->find("coins"); found != payload.additionalData->end()) {
    // The amount comes from the message text, so it is checked for form and range before it can
    // reach the balance.
    std::optional<int32_t> coins = ParseGiftCoins(found->second, MaxNotificationCoins);
    if (!coins) {
      Log::Warning("[HandleNotificationOpened] the gift's coins are not a whole number from 0 to " +
                   std::to_string(MaxNotificationCoins) + "; nothing is paid");
    } else if (CallbacksController::instance == nullptr) {
      Log::Error("[HandleNotificationOpened] no coin rewards in this run; the gift is not paid");
    } else {
      // The Coins type is one that AddCoins confirms with its pop-up.
      CallbacksController::instance->AddCoins(*coins, AdManager::RewardDescType::WatchVideo,
                                              AdManager::RewardType::Coins);
      Log::Info("[HandleNotificationOpened] coins " + std::to_string(*coins));
    }
  }
  // Cleared in every case, a refused gift included: the tray must not keep offering it.
  if (PushService* push = Push()) push->ClearOneSignalNotifications();
}

}  // namespace tf
