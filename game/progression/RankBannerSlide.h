#pragma once
// Moves the promotion banner in and out as its animator's "canMove" parameter says: the banner
// slides down into view while it is true and back up out of view when it turns false.

#include "platform/engine.h"
#include "platform/ui.h"

namespace tf {

class RankBannerSlide : public Component {
 public:
  Ref<Animator> anim;
  float shownY = 0;
  float hiddenY = 0;
  float speed = 1200;  // canvas units per second

  void Update() override;
};

}  // namespace tf
