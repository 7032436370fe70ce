/*
 * Steps the banner's height towards its shown or hidden position every frame.
 */
#include "game/progression/RankBannerSlide.h"

#include <algorithm>

#include "game/progression/mrk_SessionXP.h"

namespace tf {

void RankBannerSlide::Update() {
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr || !anim) return;
  float target = anim->GetBool(mrk_SessionXP::kBannerParameter) ? shownY : hiddenY;
  float step = speed * Time::deltaTime();
  float y = rect->anchoredPosition.y;
  // Clamping to the target keeps a long frame from overshooting, so the banner comes to rest
  // exactly there.
  rect->anchoredPosition.y = y < target ? std::min(y + step, target) : std::max(y - step, target);
}

}  // namespace tf
