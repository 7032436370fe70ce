/*
 * Holds a slider at the saved XP: each tween callback reads the preference afresh and ignores the
 * number it is given.
 */
#include "game/progression/mrk_XPDisplayBar.h"

#include "game/GameClassState.h"
#include "game/progression/XpManager.h"
#include "platform/prefs.h"

namespace tf {

mrk_XPDisplayBar* mrk_XPDisplayBar::Instance = ClassWide(Instance);

void mrk_XPDisplayBar::Start() { Instance = this; }

void mrk_XPDisplayBar::OnDestroy() {
  // A newer bar may already have taken the slot, so only its current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void mrk_XPDisplayBar::tweenOnUpdateCallBack(float /*newValue*/) {
  if (xpProgressBar)
    xpProgressBar->SetValueWithoutNotify(static_cast<float>(PlayerPrefs::GetInt(XpManager::Keys::CurXP)));
}

void mrk_XPDisplayBar::UpdateXpValue() {
  if (xpProgressBar) Log::Info("XP bar shows " + std::to_string(xpProgressBar->value()));
}

}  // namespace tf
