/*
 * Reads the reward settings from text and copies them into the components that use them. Load
 * fetches the resource and passes it to Parse, which starts from the defaults and overwrites a
 * field for each good line, so a bad line costs only itself and is logged with its number. The
 * ApplyTo overloads then copy the result into a component, one overload per type. The values are
 * copies, so a component keeps what it was given until ApplyTo is called again.
 */
#include "content/scenes/RewardsTuning.h"

#include <charconv>
#include <map>
#include <sstream>

#include "game/services/ads/AdManager.h"
#include "game/services/notifications/NotificationController.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/services/rewards/SocialBtnsController.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tf {
namespace {

// Strips carriage returns too, so a file with Windows line ends reads the same. Text of nothing
// but blanks becomes "".
std::string Trim(const std::string& s) {
  size_t begin = s.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = s.find_last_not_of(" \t\r");
  return s.substr(begin, end - begin + 1);
}

// Accepts the text only if the number uses up all of it, so "12a", "+5" and "" fail, while "-5"
// passes and callers must check the sign. On "12a" `out` already holds 12 when false is returned,
// so pass a scratch variable and not a live setting.
bool ParseInt(const std::string& text, int32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc() && ptr == end;
}

void Warn(const std::string& source, int line, const std::string& what) {
  Log::Warning(source + ":" + std::to_string(line) + ": " + what + "; the default is kept");
}

// "Coins | 100 | text" or "None | 0 | text".
bool ParseReminder(const std::string& value, RewardsTuning::Reminder& out) {
  // If the first bar is missing, npos is carried over to `second`, so one test covers both cases.
  // Searching from npos + 1 would wrap round to 0.
  size_t first = value.find('|');
  size_t second = first == std::string::npos ? first : value.find('|', first + 1);
  if (second == std::string::npos) return false;
  // In "Coins | 100 | Come back" the bars are at 6 and 12, so the kind is the first 6 characters,
  // the amount the 5 from position 7, and the text all from 13 on.
  std::string kind = Trim(value.substr(0, first));
  if (kind != "Coins" && kind != "None") return false;
  // A failure here or below can leave `out` partly filled, so the caller has to drop it when false
  // is returned.
  if (!ParseInt(Trim(value.substr(first + 1, second - first - 1)), out.rewardCoins) || out.rewardCoins < 0) {
    return false;
  }
  out.coins = kind == "Coins";
  // Only the first two bars separate fields; a further '|' stays in the text.
  out.text = Trim(value.substr(second + 1));
  return !out.text.empty();
}

}  // namespace

RewardsTuning RewardsTuning::Load() {
  auto text = Resources::LoadText(kResourcePath);
  if (!text) {
    Log::Warning(std::string("no rewards tuning at ") + kResourcePath + "; the defaults are used");
    return {};
  }
  return Parse(*text, kResourcePath);
}

RewardsTuning RewardsTuning::Parse(const std::string& text, const std::string& source) {
  RewardsTuning tuning;
  // The tables point into the local `tuning`, so they are built anew on each call. The numbers are
  // places in PushAppIds; 5 and 7 have no setting of their own and are filled after the loop.
  const std::map<std::string, std::string*> texts{
      {"FacebookPageUrl", &tuning.FacebookPageUrl},     {"YoutubeChannelUrl", &tuning.YoutubeChannelUrl},
      {"TwitterProfileUrl", &tuning.TwitterProfileUrl}, {"InstagramProfileUrl", &tuning.InstagramProfileUrl},
      {"PushAppIdDriving", &tuning.PushAppIds[0]},      {"PushAppIdSimulation", &tuning.PushAppIds[1]},
      {"PushAppIdRacing", &tuning.PushAppIds[3]},       {"PushAppIdCasual", &tuning.PushAppIds[4]},
      {"PushAppIdMatch3", &tuning.PushAppIds[6]},       {"PushAppIdShared", &tuning.PushAppIds[2]},
  };
  const std::map<std::string, int32_t*> numbers{
      {"FBRewardCoins", &tuning.FBRewardCoins},
      {"YoutubeRewardCoins", &tuning.YoutubeRewardCoins},
      {"TwitterRewardCoins", &tuning.TwitterRewardCoins},
      {"InstagramRewardCoins", &tuning.InstagramRewardCoins},
      {"SocialButtonRewardCoins", &tuning.SocialButtonRewardCoins},
      {"RewardToWatchAnotherVideo", &tuning.RewardToWatchAnotherVideo},
      {"NotificationHours", &tuning.NotificationHours},
      {"NotificationCount", &tuning.NotificationCount},
      {"MaxNotificationCoins", &tuning.MaxNotificationCoins},
  };
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Counted before blank lines and remarks are skipped, so a warning gives the line as an editor
    // shows it, from 1.
    number++;
    line = Trim(line);
    // '#' starts a remark only at the beginning of a line. After a value it is part of the value,
    // which lets an address contain one.
    if (line.empty() || line[0] == '#') continue;
    // Splits at the first '=', so later ones stay in the value: "name = page?a=b" gives
    // "page?a=b".
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
      Warn(source, number, "not a \"name = value\" line");
      continue;
    }
    std::string name = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (auto t = texts.find(name); t != texts.end()) {
      *t->second = value;
    } else if (auto n = numbers.find(name); n != numbers.end()) {
      // Parsed into a scratch variable, so a rejected number leaves the default untouched. If a
      // name is repeated, the last good line wins.
      int32_t parsed = 0;
      if (!ParseInt(value, parsed) || parsed < 0) {
        Warn(source, number, name + " is not a whole number from 0 up");
        continue;
      }
      *n->second = parsed;
    } else if (name == "Notification") {
      Reminder reminder;
      if (!ParseReminder(value, reminder)) {
        // Does not use Warn, whose closing words about the default being kept do not fit a list
        // entry that is simply left out.
        Log::Warning(source + ":" + std::to_string(number) +
                     ": a reminder is \"None|Coins | coins | text\"; the line is skipped");
        continue;
      }
      // Each good line adds a reminder, so unlike the other settings this name may be repeated,
      // and file order is kept.
      tuning.Reminders.push_back(reminder);
    } else {
      Warn(source, number, "unknown setting \"" + name + "\"");
    }
  }
  // Action and Tapping share the Other category's id.
  tuning.PushAppIds[5] = tuning.PushAppIds[2];
  // Copied after the loop so that PushAppIdShared may stand anywhere in the file.
  tuning.PushAppIds[7] = tuning.PushAppIds[2];
  return tuning;
}

void RewardsTuning::ApplyTo(AdManager& ads) const { ads.RewardToWatchAnotherVideo = RewardToWatchAnotherVideo; }

void RewardsTuning::ApplyTo(CallbacksController& callbacks) const {
  callbacks.FacebookPageUrl = FacebookPageUrl;
  callbacks.YoutubeChannelUrl = YoutubeChannelUrl;
  callbacks.TwitterProfileUrl = TwitterProfileUrl;
  callbacks.InstagramProfileUrl = InstagramProfileUrl;
}

void RewardsTuning::ApplyTo(SocialBtnsController& panel) const {
  panel.FBRewardCoins = FBRewardCoins;
  panel.YoutubeRewardCoins = YoutubeRewardCoins;
  panel.TwitterRewardCoins = TwitterRewardCoins;
  panel.InstagramRewardCoins = InstagramRewardCoins;
}

// Appends to the reminder lists instead of replacing them, so a second call on the same controller
// would enter each reminder twice.
void RewardsTuning::ApplyTo(NotificationController& notifications) const {
  notifications.duration = NotificationHours;
  notifications.TotalNotivationsCount = NotificationCount;
  notifications.MaxNotificationCoins = MaxNotificationCoins;
  // The loop runs over the size of PushAppIds, so DefaultAppIDs must have at least as many places.
  for (size_t i = 0; i < PushAppIds.size(); ++i) notifications.DefaultAppIDs[i] = PushAppIds[i];
  // The three lists run in parallel: one index gives the text, type and coins of one reminder.
  // They must grow together, also for a reminder of type None.
  for (const Reminder& reminder : Reminders) {
    notifications.LocalNotifications.push_back(reminder.text);
    notifications.RewardTypeList.push_back(reminder.coins ? NotificationController::RewardType::Coins
                                                          : NotificationController::RewardType::None);
    notifications.RewardCoins.push_back(reminder.rewardCoins);
  }
}

}  // namespace tf
