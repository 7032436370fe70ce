/*
 * Turns "name = value" text into the reward and notification settings and copies them into the
 * objects that use them. Load fetches the text and hands it to Parse, which starts from the
 * struct's defaults and looks each name up in two tables of field pointers. Overrides come through
 * the same loop after the text's own lines, so for single values they win. The ApplyTo overloads
 * then write the finished values outward and leave the tuning itself unchanged.
 */
#include "content/tuning/RewardsTuning.h"

#include <map>

#include "content/tuning/SettingLines.h"
#include "game/services/ads/AdManager.h"
#include "game/services/notifications/NotificationController.h"
#include "game/services/rewards/CallbacksController.h"
#include "game/services/rewards/SocialBtnsController.h"
#include "platform/engine.h"

namespace tf {
namespace {

// "Coins | 100 | text" or "None | 0 | text".
bool ParseReminder(const std::string& value, RewardsTuning::Reminder& out) {
  // Only the first two bars separate, so the text may hold more of them: "Coins | 100 | a | b"
  // gives the text "a | b".
  size_t first = value.find('|');
  // A missing first bar is carried on as npos, so the single test below covers both bars.
  size_t second = first == std::string::npos ? first : value.find('|', first + 1);
  if (second == std::string::npos) return false;
  std::string kind = TrimSetting(value.substr(0, first));
  if (kind != "Coins" && kind != "None") return false;
  // The number is read straight into `out`, so a refused value such as -5 is already stored there
  // when false comes back; the caller must drop `out` then. "None" needs a readable number too.
  if (!ParseWholeNumber(TrimSetting(value.substr(first + 1, second - first - 1)), out.rewardCoins) ||
      out.rewardCoins < 0) {
    return false;
  }
  out.coins = kind == "Coins";
  out.text = TrimSetting(value.substr(second + 1));
  return !out.text.empty();
}

}  // namespace

RewardsTuning RewardsTuning::Load() {
  auto text = LoadSettings(kResourcePath, "rewards");
  // Without the file the defaults hold, with this run's overrides over them.
  return Parse(text.value_or(""), kResourcePath);
}

RewardsTuning RewardsTuning::Parse(const std::string& text, const std::string& source) {
  RewardsTuning tuning;
  // Both tables hold pointers into the local `tuning`, so they are good only during this call.
  // Slots 5 and 7 of PushAppIds have no name of their own and are filled after the loop.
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
      {"RewardToWatchAnotherVideo", &tuning.RewardToWatchAnotherVideo},
      {"NotificationHours", &tuning.NotificationHours},
      {"NotificationCount", &tuning.NotificationCount},
      {"MaxNotificationCoins", &tuning.MaxNotificationCoins},
  };
  ForEachSetting(text, source, [&](const SettingLine& line) {
    // Texts are taken as they come, so a name with nothing after its '=' replaces the default with
    // an empty string.
    if (auto t = texts.find(line.name); t != texts.end()) {
      *t->second = line.value;
    } else if (auto n = numbers.find(line.name); n != numbers.end()) {
      // Parsed into a local first, because "-5" is a readable number and would otherwise reach the
      // field before the sign is checked. After "FBRewardCoins = 50" a later "FBRewardCoins = x"
      // leaves 50.
      int32_t parsed = 0;
      if (!ParseWholeNumber(line.value, parsed) || parsed < 0) {
        WarnSetting(source, line, line.name + " is not a whole number from 0 up");
        return;
      }
      *n->second = parsed;
    } else if (line.name == "Notification") {
      Reminder reminder;
      if (!ParseReminder(line.value, reminder)) {
        Log::Warning(source + ":" + std::to_string(line.number) +
                     ": a reminder is \"None|Coins | coins | text\"; the line is skipped");
        return;
      }
      // Reminders add up where other settings replace: one given as an override joins those from
      // the text, in the order read.
      tuning.Reminders.push_back(reminder);
    } else {
      WarnSetting(source, line, "unknown setting \"" + line.name + "\"");
    }
  });
  // Action and Tapping share the Other category's id.
  tuning.PushAppIds[5] = tuning.PushAppIds[2];
  // Copied only once the loop is over, so that the last PushAppIdShared, an override included,
  // reaches all three slots.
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

void RewardsTuning::ApplyTo(NotificationController& notifications) const {
  notifications.duration = NotificationHours;
  notifications.TotalNotivationsCount = NotificationCount;
  notifications.MaxNotificationCoins = MaxNotificationCoins;
  // Each id keeps its index, the game category number, so the two arrays must stay in the same
  // order.
  for (size_t i = 0; i < PushAppIds.size(); ++i) notifications.DefaultAppIDs[i] = PushAppIds[i];
  // One reminder adds one entry to each of three parallel lists, and an index names the same
  // reminder in all of them only while they grow together. The entries are appended, so applying
  // twice to one object lists every reminder twice.
  for (const Reminder& reminder : Reminders) {
    notifications.LocalNotifications.push_back(reminder.text);
    notifications.RewardTypeList.push_back(reminder.coins ? NotificationController::RewardType::Coins
                                                          : NotificationController::RewardType::None);
    notifications.RewardCoins.push_back(reminder.rewardCoins);
  }
}

}  // namespace tf
