/*
 * Turns the object to its target's current position each frame, and leaves it alone without one.
 */
#include "game/battle/LookAt.h"

namespace tf {

void LookAt::Update() {
  if (Object* aim = target.get()) transform().LookAt(aim->transform().position());
}

}  // namespace tf
