#include "game/progression/mrk_ShowXp.h"

namespace tf {

void mrk_ShowXp::Update() {
  if (xpDisplayScore) xpDisplayScore->text = "+" + xpScore;
}

}  // namespace tf
