#pragma once
// The sharing pop-up offered after chosen levels: shares the game's link, and pays the sharing
// bonus once, a moment later, whether or not the share went through. The close button grows in
// only after a while, so the offer is seen first.

#include <cstdint>

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class SharePage : public Component {
 public:
  static constexpr float kBonusDelay = 2.0f;
  static constexpr float kCloseBtnDelay = 2.5f;
  static constexpr float kCloseBtnSeconds = 0.5f;

  Ref<Object> PopUp;
  Ref<Object> CloseBtn;
  Ref<Text> Desc;

  static SharePage* instance;

  void Awake() override;
  void OnDestroy() override;

  void Open();
  void ShareClick();
  void Close();

 private:
  // The sharing bonus is still owed: the page opened before this player had ever shared.
  bool bonusDue_ = false;
};

}  // namespace tf
