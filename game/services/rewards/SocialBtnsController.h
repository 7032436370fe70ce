#pragma once
// The social panel: offers one social network at a time, the first in turn from the stored
// position whose follow bonus has not been taken, so each network pays its bonus once and
// successive openings offer them in rotation.

#include <cstdint>

#include "game/services/rewards/SocialNetworks.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class SocialBtnsController : public Component {
 public:
  // Saved position at which the next search for an unused network starts.

  Ref<Object> FacebookBtn;
  Ref<Object> YoutubeBtn;
  Ref<Object> TwitterBtn;
  Ref<Object> InstagramBtn;
  Ref<Text> FBCoinsTxt;
  Ref<Text> YoutubeCoinsTxt;
  Ref<Text> TwitterCoinsTxt;
  Ref<Text> InstagramCoinsTxt;
  int32_t FBRewardCoins = 0;
  int32_t YoutubeRewardCoins = 0;
  int32_t TwitterRewardCoins = 0;
  int32_t InstagramRewardCoins = 0;
  static SocialBtnsController* instance;
  int32_t BtnType = 0;
  bool IsFoundPossibility = false;

  // Whether the network's bonus has been taken: only a stored "true" counts.
  static bool IsUsed(SocialNetwork network);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Open();
  void Close();
  // Shows the button of the next network not yet used and moves the stored turn past it.
  void GetBtnDisplay();
  void hideAllBtns();
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();

 private:
  void Refresh();
  Object* ButtonOf(SocialNetwork network) const;
  static int32_t StoredTurn();
};

}  // namespace tf
