/*
 * Fires the guns of the tanks gathered at start for as long as Space is held; a tank created later
 * is not in the list.
 */
#include "game/battle/KeyboardFireInput.h"

#include "platform/input.h"

namespace tf {

void KeyboardFireInput::Start() {
  tankControllers.clear();
  for (TankController* tank : gameObject().engine().FindObjectsOfType<TankController>())
    tankControllers.push_back(tank);
}

void KeyboardFireInput::Update() {
  if (!Input::GetKey(KeyCode::Space)) return;
  Log::Info("Space button clickefd");
  for (const Ref<TankController>& tank : tankControllers) {
    // A tank may be gone since the list was made, so the reference is tested before its flags are
    // read.
    if (!tank || !tank->canControl || tank->externalController) continue;
    if (TankGun* gun = tank->gun()) gun->Fire();
  }
}

}  // namespace tf
