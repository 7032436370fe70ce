#pragma once
// Stand-in for the rewarded videos that the services object will show: the battle's continue offer
// asks for one here. Until the ad networks exist, a request is logged and handed to `player`; the
// desktop default counts the video as watched at once, so the continue can be played. Tests set
// `player` to decide the outcome and its moment.

#include <functional>

namespace tf {

class AdRewardVideo {
 public:
  // Told true when the video was watched to its reward; called once.
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  AdRewardVideo() = delete;

  static void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  // Who answers a request; empty means the desktop default (rewarded at once).
  static std::function<void(RewardVideoCallback)> player;
  static int requestCount() { return requestCount_; }
  // Back to the desktop default (a fresh process, for tests).
  static void ResetClassState();

 private:
  static inline int requestCount_ = 0;
};

}  // namespace tf
