/*
 * Fills the reload image while isPrelf is set and drops the flag once the image is full. Empty
 * only clears the image; refilling also needs the flag.
 */
#include "game/battle/LoadBullet.h"

#include <algorithm>

#include "game/GameClassState.h"

namespace tf {

LoadBullet* LoadBullet::instance = ClassWide(instance);

void LoadBullet::Awake() { instance = this; }

void LoadBullet::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LoadBullet::Update() {
  if (!progressFillImg) return;
  Image& fill = *progressFillImg;
  // A 0.02 s frame adds 0.01; the cap keeps the last step from passing 1.
  if (isPrelf) fill.fillAmount = std::min(1.0f, fill.fillAmount + Time::deltaTime() * kFillPerSecond);
  if (fill.fillAmount >= 1) isPrelf = false;
}

void LoadBullet::OnDisable() { isPrelf = false; }

void LoadBullet::Empty() {
  if (progressFillImg) progressFillImg->fillAmount = 0;
}

}  // namespace tf
