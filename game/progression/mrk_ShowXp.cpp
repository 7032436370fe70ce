#include "game/progression/mrk_ShowXp.h"

namespace tf {

void mrk_ShowXp::Update() {
  Text* label = xpDisplayScore.get();
  if (label == nullptr) return;
  // Compared in place, so that a label already showing the amount costs no new string each frame.
  const std::string& shown = label->text;
  if (shown.size() == xpScore.size() + 1 && shown.front() == '+' && shown.compare(1, xpScore.size(), xpScore) == 0)
    return;
  label->text = "+" + xpScore;
}

}  // namespace tf
