// A blast or puff of smoke: a sphere that grows while it fades, then goes away.
#include <algorithm>

#include "platform/render.h"

namespace tf {

void PuffEffect::Start() {
  age_ = 0;
  transform().SetLocalScale(Vector3::one() * startSize);
  if (auto* renderer = GetComponent<MeshRenderer>()) {
    renderer->material.color = color;
    renderer->castShadows = false;
  }
}

void PuffEffect::Update() {
  age_ += Time::deltaTime();
  float t = duration > 0 ? std::clamp(age_ / duration, 0.0f, 1.0f) : 1.0f;
  transform().SetLocalScale(Vector3::one() * (startSize + (endSize - startSize) * t));
  if (auto* renderer = GetComponent<MeshRenderer>()) {
    Color faded = color;
    faded.a = color.a * (1 - t);
    renderer->material.color = faded;
  }
  if (t >= 1 && !gameObject().isDestroyed()) Destroy(gameObject());
}

}  // namespace tf
