// Hit feedback, read from the tank's health each frame so the rules need not know about it.
#include "content/scenes/HitFeedback.h"

#include <algorithm>
#include <cmath>

#include "game/battle/PlayerController.h"
#include "platform/render.h"

namespace tf {

void HitFeedback::Start() {
  player_ = GetComponent<PlayerController>();
  if (Object* eye = camera.get()) {
    CameraShake* shake = eye->GetComponent<CameraShake>();
    shake_ = shake != nullptr ? shake : &eye->AddComponent<CameraShake>();
    ScreenVignette* vignette = eye->GetComponent<ScreenVignette>();
    vignette_ = vignette != nullptr ? vignette : &eye->AddComponent<ScreenVignette>();
  }
}

void HitFeedback::Update() {
  PlayerController* player = player_.get();
  if (player == nullptr) return;
  clock_ += Time::deltaTime();
  float health = player->playerHealth;
  if (lastHealth_ >= 0 && health < lastHealth_) {
    if (CameraShake* shake = shake_.get()) shake->Shake((lastHealth_ - health) * shakePerDamage);
  }
  lastHealth_ = health;
  if (ScreenVignette* vignette = vignette_.get()) {
    float fraction = player->maximumHelath > 0 ? health / player->maximumHelath : 1;
    float low = std::clamp((kLowHealth - fraction) / kLowHealth, 0.0f, 1.0f);
    float pulse = 0.85f + 0.15f * std::sin(clock_ * 6.0f);
    vignette->strength = low > 0 ? (0.35f + 0.5f * low) * pulse : 0;
  }
}

void HitFeedback::OnDisable() {
  // The tint belongs to this tank's health; the next tank or the menu starts clear.
  if (ScreenVignette* vignette = vignette_.get()) vignette->strength = 0;
  lastHealth_ = -1;
}

}  // namespace tf
