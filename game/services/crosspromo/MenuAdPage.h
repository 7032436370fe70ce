#pragma once
// The menu-ad page: a full-screen picture of another of the maker's games, shown once per run a
// moment after the menu first opens. Tapping the picture opens its link; the close button grows in
// a while after the picture, so the player sees the picture first.

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class MenuAdPage : public Component {
 public:
  static constexpr float kFadeSeconds = 1.0f;
  static constexpr float kCloseBtnDelay = 2.5f;
  static constexpr float kCloseBtnSeconds = 0.4f;

  Ref<RawImage> MenuAdImg;  // shows the picture; its button calls MenuAdClick
  Ref<Object> CloseBtn;     // calls Close

  static MenuAdPage* instance;

  void Awake() override;
  void OnDestroy() override;
  // Shows the page after the services object's menu-ad delay.
  void Open();
  void showMenuAd();
  void MenuAdClick();
  void Close();
  // Called when the menu-ad picture has arrived.
  void SetMenuAdTexture();
};

}  // namespace tf
