/*
 * Finds the player's arrow once, shortly after start, then copies its x and z each frame.
 */
#include "game/battle/MiniMapCam.h"

#include "platform/tags.h"

namespace tf {

void MiniMapCam::Start() { Invoke(&MiniMapCam::SetTarget, kTargetLookupDelay); }

void MiniMapCam::SetTarget() { target = gameObject().engine().FindWithTag(tags::kPlayerArrow); }

void MiniMapCam::Update() {
  Object* followed = target.get();
  // The camera stays put until the lookup has found an arrow.
  if (followed == nullptr) return;
  const Vector3 at = followed->transform().position();
  transform().SetPosition({at.x, transform().position().y, at.z});
}

}  // namespace tf
