/*
 * Counts each video request, then passes its callback to the installed player or, with none, calls
 * it with true before returning.
 */
#include "game/services/ads/AdRewardVideo.h"

#include "platform/engine.h"

namespace tf {

std::function<void(AdRewardVideo::RewardVideoCallback)> AdRewardVideo::player;

void AdRewardVideo::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  ++requestCount_;
  if (player) {
    Log::Info("---- rewarded video requested");
    player(std::move(SuccessCallback));
    return;
  }
  Log::Info("---- rewarded video requested (no ad networks yet): counted as watched");
  // An empty callback is accepted here; the request still counts.
  if (SuccessCallback) SuccessCallback(true);
}

void AdRewardVideo::ResetClassState() {
  player = nullptr;
  requestCount_ = 0;
}

}  // namespace tf
