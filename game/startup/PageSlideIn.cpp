/*
 * Both entrances cancel running tweens, restore the resting pose and then animate from an offset
 * back to it; without the restore, an interrupted tween would leave a half-way pose as the new
 * end.
 */
#include "game/startup/PageSlideIn.h"

namespace tf {

TweenHandle SlideInPage(Object& panel) {
  Tween::Cancel(panel);
  panel.transform().SetLocalPosition(Vector3::zero());
  return Tween::MoveLocalFrom(panel, {0, kPageSlideHeight, 0}, kPageSlideSeconds).SetEase(Ease::Spring);
}

TweenHandle GrowInCloseButton(Object& button, float delay, float seconds) {
  Tween::Cancel(button);
  button.transform().SetLocalScale(Vector3::one());
  // Only x and y grow from 0; z stays at 1 throughout.
  return Tween::ScaleFrom(button, Vector3{0, 0, 1}, seconds).SetDelay(delay).SetEase(Ease::Spring);
}

}  // namespace tf
