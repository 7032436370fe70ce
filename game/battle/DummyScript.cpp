#include "game/battle/DummyScript.h"

#include <string>

#include "platform/tween.h"
#include "platform/ui.h"

namespace tf {

void DummyScript::Start() {
  Tween::Value(gameObject(), 0, kTo, kSeconds, [this](float v) { tweenOnUpdateCallBack(v); }).SetEase(Ease::Linear);
}

void DummyScript::tweenOnUpdateCallBack(float newValue) {
  // A paused game calls again with the same value every frame; only a change is worth a line.
  if (newValue != xpValue || newValue == 0) Log::Info("fill " + std::to_string(newValue));
  xpValue = newValue;
  if (auto* image = GetComponent<Image>()) image->fillAmount = newValue;
}

}  // namespace tf
