#pragma once
// The menu-ad page: shows the downloaded menu-ad picture above the menu once per run.
// Stand-in: it registers, hides and shows itself; the picture, its link and its close button come
// with the cross-promotion pages.

#include "platform/engine.h"

namespace tf {

class MenuAdPage : public Component {
 public:
  static MenuAdPage* instance;

  void Awake() override;
  void OnDestroy() override;
  void Open();
  // Called when the menu-ad picture has arrived.
  void SetMenuAdTexture();
};

}  // namespace tf
