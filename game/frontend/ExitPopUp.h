#pragma once
// The answer to the device's Back key: the game's own "leave the game?" pop-up, or, when online and
// an exit page is configured, the web view's exit page (which also takes the key to hide a web page
// that is showing).

#include "platform/engine.h"

namespace tf {

class ExitPopUp : public Component {
 public:
  static constexpr float kButtonSeconds = 0.5f;
  static constexpr float kYesDelay = 0.4f;
  static constexpr float kNoDelay = 0.5f;

  Ref<Object> ExitInNoNet;  // the pop-up as a whole
  Ref<Object> PopUp;        // its panel
  Ref<Object> YesBtn;
  Ref<Object> NoBtn;
  bool isNativeExtiOpened = false;

  static ExitPopUp* instance;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void YesClick();
  void NoClick();

 private:
  static bool WebPagesTakeTheKey();
  void BackPressed();
  void OpenNative();
  void CloseNative();
  void ToggleNative();
};

}  // namespace tf
