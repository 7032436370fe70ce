#pragma once
// The coin confirmation pop-up: thanks the player for what earned the coins, shows the amount and
// offers one more video for extra coins. It lives on the start-up scene's long-lived pages, so any
// scene can thank the player; a later reward refills the one pop-up with its own amount and text.

#include <cstdint>
#include <string>

#include "game/services/ads/AdManager.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class CoinsAddedPopUp : public Component {
 public:
  static constexpr float kCloseBtnSeconds = 0.5f;
  // The close button shows up late, so the thank-you and the offer are read first.
  static constexpr float kCloseBtnDelay = 2.5f;

  static CoinsAddedPopUp* instance;

  Ref<Object> PopUp;     // the panel that slides in
  Ref<Object> CloseBtn;  // grows in after the panel
  Ref<Text> Desc;        // the thank-you line
  Ref<Text> RewardDesc;  // the amount line

  // The thank-you line for a kind of reward; null when the line is left as it was.
  static const char* ThankYouText(AdManager::RewardDescType rewardType);

  void Awake() override;
  void OnDestroy() override;

  void Open(int32_t Coins, AdManager::RewardDescType rewardType);
  void Close();
  // The watch-another-video button: a rewarded video pays the extra coins and closes the pop-up.
  void WatchVideoClick();

 private:
  void PlayEntrance();
  void OnWatchAgainOutcome(bool rewarded);
};

}  // namespace tf
