#pragma once
// The minimap's camera: it hangs over the player's minimap arrow at its own height and follows it
// across the ground plane, so the map stays centred on the player.

#include "platform/engine.h"

namespace tf {

class MiniMapCam : public Component {
 public:
  // The arrow is looked up a moment after start, once the match controller has put the chosen
  // tank in play.
  static constexpr float kTargetLookupDelay = 0.1f;

  Ref<Object> target;

  void Start() override;
  void Update() override;
  // Takes the object tagged "PlayerArrow" as what to follow.
  void SetTarget();
};

}  // namespace tf
