#pragma once
// The offer page a level can show before it counts as failed: "You Crashed", with a button to
// watch a video and go on. Closing it opens the level-failed page.

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class PreLFPage : public Component {
 public:
  static constexpr float kCloseBtnSeconds = 0.5f;
  static constexpr float kCloseBtnDelay = 0.5f;

  static PreLFPage* instance;

  Ref<Object> PopUp;
  Ref<Object> CloseBtn;
  Ref<Object> WatchToContinueBtn;
  Ref<Object> ContinueBtn;
  Ref<Text> Desc;

  void Awake() override;
  void OnDestroy() override;

  void Open();
  // Hides the page and opens the level-failed page.
  void Close();
  void WatchVideoBtnClick();
  void ContinueBtnClick();

 private:
  void Hide();
};

}  // namespace tf
