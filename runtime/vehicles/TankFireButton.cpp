// The on-screen fire button: a click on the Button beside it fires the gun.
#include "platform/tank_controller.h"
#include "platform/ui.h"

namespace tf {

void TankFireButton::Start() {
  Button* button = GetComponent<Button>();
  if (button == nullptr) {
    Log::Warning("TankFireButton on \"" + name() + "\" has no Button to listen to");
    return;
  }
  button->onClick.AddListener([ref = Ref<TankFireButton>(this)] {
    if (TankFireButton* self = ref.get()) self->FireClick();
  });
}

void TankFireButton::FireClick() {
  TankGun* target = gun ? gun.get() : TankGun::lastCreated();
  if (target != nullptr) target->Fire();
}

}  // namespace tf
