#pragma once
// The tuning of the coin rewards and the reward notifications, read from
// content/data/services/rewards.txt: the maker's social pages and their bonuses, the watch-again
// bonus, the reminders with their gifts, and the push app ids of the build. A missing file or a bad
// line keeps the default.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tf {

class AdManager;
class CallbacksController;
class NotificationController;
class SocialBtnsController;

struct RewardsTuning {
  struct Reminder {
    bool coins = false;
    int32_t rewardCoins = 0;
    std::string text;
  };

  std::string FacebookPageUrl;
  std::string YoutubeChannelUrl;
  std::string TwitterProfileUrl;
  std::string InstagramProfileUrl;
  int32_t FBRewardCoins = 200;
  int32_t YoutubeRewardCoins = 200;
  int32_t TwitterRewardCoins = 200;
  int32_t InstagramRewardCoins = 200;
  int32_t RewardToWatchAnotherVideo = 100;
  int32_t NotificationHours = 48;
  int32_t NotificationCount = 1;
  int32_t MaxNotificationCoins = 100000;
  // By game category number; Action (2), Tapping (5) and Other (7) share PushAppIdShared.
  std::array<std::string, 8> PushAppIds;
  std::vector<Reminder> Reminders;

  static constexpr const char* kResourcePath = "services/rewards";

  static RewardsTuning Load();
  // Reads "name = value" lines; `source` names the text in log lines (never an id's value).
  static RewardsTuning Parse(const std::string& text, const std::string& source);

  void ApplyTo(AdManager& ads) const;
  void ApplyTo(CallbacksController& callbacks) const;
  void ApplyTo(SocialBtnsController& panel) const;
  void ApplyTo(NotificationController& notifications) const;
};

}  // namespace tf
