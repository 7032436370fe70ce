#pragma once
// The one-time welcome gift of the first launch: a pop-up whose claim button pays the gift, after
// which the start-up goes on to the menu.

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class WelcomeGiftPage : public Component {
 public:
  Ref<Object> PopUp;     // the panel that slides in
  Ref<Button> ClaimBtn;  // pays the gift
  Ref<Text> Desc;        // keeps the scene's text

  static WelcomeGiftPage* instance;

  void Awake() override;
  void OnDestroy() override;

  void Open();
  void claimBtnClick();
  // Hides the page and lets the start-up go on; also the close button's handler, paying nothing.
  void Close();
};

}  // namespace tf
