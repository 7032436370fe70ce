#include "game/startup/PageSlideIn.h"

namespace tf {

TweenHandle SlideInPage(Object& panel) {
  Tween::Cancel(panel);
  panel.transform().SetLocalPosition(Vector3::zero());
  return Tween::MoveLocalFrom(panel, {0, kPageSlideHeight, 0}, kPageSlideSeconds).SetEase(Ease::Spring);
}

}  // namespace tf
