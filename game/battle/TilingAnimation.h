#pragma once
// A texture that breathes: the main texture's scale swings between 0.9 and 1.1 on both axes, a
// quarter period apart, with a period of 2 pi seconds of game time since start.

#include "platform/engine.h"

namespace tf {

class MeshRenderer;

class TilingAnimation : public Component {
 public:
  static constexpr float kSwing = 0.1f;

  float scrollSpeed = 0.5f;  // kept for scenes that set it; the breathing does not use it

  void Start() override;
  void Update() override;
  // The scale shown `t` seconds after start.
  static Vector2 ScaleAt(float t);

 private:
  Ref<MeshRenderer> renderer_;
  float startTime_ = 0;
};

}  // namespace tf
