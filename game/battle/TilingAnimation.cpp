/*
 * Sets the main texture's scale each frame from the game time passed since Start.
 */
#include "game/battle/TilingAnimation.h"

#include <cmath>

#include "platform/render.h"

namespace tf {

void TilingAnimation::Start() {
  renderer_ = GetComponent<MeshRenderer>();
  startTime_ = Time::time();
}

// At t = 0 this gives (1.1, 1), a quarter period later (1, 1.1).
Vector2 TilingAnimation::ScaleAt(float t) { return {std::cos(t) * kSwing + 1, std::sin(t) * kSwing + 1}; }

void TilingAnimation::Update() {
  if (MeshRenderer* renderer = renderer_.get()) {
    renderer->material.SetTextureScale(Material::kMainTexture, ScaleAt(Time::time() - startTime_));
  }
}

}  // namespace tf
