#pragma once
// Keeps its object's forward direction pointed at a target, every frame (bars and signs that face
// the camera).

#include "platform/engine.h"

namespace tf {

class LookAt : public Component {
 public:
  Ref<Object> target;

  void Update() override;
};

}  // namespace tf
