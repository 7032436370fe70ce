#pragma once
// Marks its object to outlive every scene load: the services and their pages sit in the start-up
// scene, which is loaded only once, and later scenes reach them through their instances.

#include "platform/engine.h"

namespace tf {

class PersistentObject : public Component {
 public:
  void Awake() override;
};

}  // namespace tf
