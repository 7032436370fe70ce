/*
 * Raises and drops the shield through one helper, so that gotShield, the bubble and the vehicle's
 * useDamage change together. Shield books DeactivateShield ten seconds ahead and returns early
 * while the flag is up, so no second timer starts.
 */
#include "game/battle/AiShield.h"

#include "game/battle/AiController.h"
#include "platform/vehicle_controller.h"

namespace tf {
namespace {

void SetShielded(Component& shield, const Ref<Object>& bubble, bool up) {
  if (auto* life = shield.GetComponentInParent<AiController>()) life->gotShield = up;
  if (bubble) bubble->SetActive(up);
  if (auto* vehicle = shield.GetComponentInParent<VehicleController>()) vehicle->useDamage = !up;
}

}  // namespace

void AiShield::Shield() {
  auto* life = GetComponentInParent<AiController>();
  if (life != nullptr && life->gotShield) return;
  SetShielded(*this, carShield, true);
  Invoke(&AiShield::DeactivateShield, kShieldTime);
}

void AiShield::DeactivateShield() { SetShielded(*this, carShield, false); }

}  // namespace tf
