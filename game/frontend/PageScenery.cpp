/*
 * Switches on every listed object that is set, at each enable.
 */
#include "game/frontend/PageScenery.h"

namespace tf {

void PageScenery::OnEnable() {
  for (const Ref<Object>& object : showWithPage) {
    if (object) object->SetActive(true);
  }
}

}  // namespace tf
