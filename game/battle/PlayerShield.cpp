/*
 * Spends one shield per use, raises the tank's gotShield flag together with the visible shield,
 * and schedules the lowering of both. PlayerController reads that flag when the tank rams an enemy
 * or is about to blow up.
 */
#include "game/battle/PlayerShield.h"

#include "game/battle/Hud.h"
#include "game/battle/PlayerController.h"
#include "platform/ui.h"

namespace tf {

void PlayerShield::Shield() {
  auto* player = GetComponent<PlayerController>();
  // A press while the shield is up is turned away before the count changes, so it costs nothing
  // and queues no second lowering.
  if (player == nullptr || player->gotShield || shieldCount <= 0) return;
  --shieldCount;
  player->gotShield = true;
  if (carShield) carShield->SetActive(true);
  Invoke(&PlayerShield::DeactivateShield, kShieldTime);
  // The button stays dimmed after the shield drops: it marks that shields are being spent.
  if (Hud::instance != nullptr && Hud::instance->shieldButton) {
    if (auto* image = Hud::instance->shieldButton->GetComponent<Image>()) image->color = Color{1, 1, 1, 0.3f};
  }
}

void PlayerShield::DeactivateShield() {
  if (auto* player = GetComponent<PlayerController>()) player->gotShield = false;
  if (carShield) carShield->SetActive(false);
  if (AudioSource* sound = shieldDownSound.get()) sound->Play();
}

}  // namespace tf
