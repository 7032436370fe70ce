/*
 * Passes the HUD's shield and boost presses to the match controller, and switches the flag images
 * and the hit marker. Other code reaches the HUD through the shared instance, set on waking and
 * cleared on destruction.
 */
#include "game/battle/Hud.h"

#include "game/GameClassState.h"
#include "game/battle/GameManager.h"

namespace tf {

Hud* Hud::instance = ClassWide(instance);

void Hud::Awake() { instance = this; }
void Hud::Start() { instance = this; }

void Hud::OnDestroy() {
  // Another HUD may have taken the pointer since, so it is cleared only by its current holder.
  if (instance == this) instance = nullptr;
}

void Hud::EnableFlag(int flagNum) {
  if (flagNum < 0 || flagNum >= static_cast<int>(captureFlagImages.size())) return;
  if (Object* flag = captureFlagImages[static_cast<size_t>(flagNum)].get()) flag->SetActive(true);
}

void Hud::Shield() {
  if (GameManager::instance != nullptr) GameManager::instance->Shield();
}

void Hud::Boost() {
  if (GameManager::instance != nullptr) GameManager::instance->Boost();
}

void Hud::ShowHitMarker() {
  if (!hitMarker) return;
  hitMarker->SetActive(true);
  // Without the cancel, a hit 0.3 s after another would lose its marker 0.05 s later, when the
  // first hit's call fell due.
  CancelInvoke(&Hud::HideHitMarker);
  Invoke(&Hud::HideHitMarker, kHitMarkerTime);
}

void Hud::HideHitMarker() {
  if (hitMarker) hitMarker->SetActive(false);
}

}  // namespace tf
