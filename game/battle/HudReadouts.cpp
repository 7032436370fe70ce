/*
 * Refreshes the rocket and shield counts, the health bar's colour and the hit marker every frame
 * by polling the gun, the match's player tank and the enemies, so none of them has to report a
 * change. The hit marker comes from comparing this frame's enemy tally with the one kept from the
 * frame before. A readout whose widget is not set is skipped.
 */
#include "game/battle/HudReadouts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

#include "game/battle/AiController.h"
#include "game/battle/GameManager.h"
#include "game/battle/PlayerShield.h"
#include "platform/tank_controller.h"

namespace tf {

// Two straight blends meet at half: a fill of 0.25 gives the midpoint of red and yellow, 0.75 that
// of yellow and green.
Color HudReadouts::HealthColour(float fill) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  const Color red{0.85f, 0.18f, 0.15f, 1}, yellow{0.95f, 0.80f, 0.20f, 1}, green{0.25f, 0.75f, 0.30f, 1};
  auto lerp = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
  };
  return fill < 0.5f ? lerp(red, yellow, fill * 2) : lerp(yellow, green, (fill - 0.5f) * 2);
}

void HudReadouts::Start() {
  if (Object* marker = hitMarker.get()) marker->SetActive(false);
}

HudReadouts::EnemyTally HudReadouts::CountEnemies() {
  EnemyTally tally;
  gameObject().engine().FindObjectsOfType(enemies_);
  for (AiController* enemy : enemies_) {
    ++tally.count;
    // Health below zero counts as 0, so one overkilled enemy does not eat into the others' sum.
    if (enemy->isAlive) tally.healthLeft += std::max(enemy->aiHealth, 0);
  }
  return tally;
}

void HudReadouts::Show(Text& text, int value) {
  std::array<char, 16> digits;
  // The longest 32-bit value, -2147483648, takes 11 characters, so the digits fit.
  auto [end, error] = std::to_chars(digits.begin(), digits.end(), value);
  std::string_view words(digits.data(), static_cast<size_t>(end - digits.data()));
  if (error == std::errc{} && text.text != words) text.text = words;
}

void HudReadouts::Update() {
  if (Text* text = rocketCount.get()) {
    TankGun* gun = TankGun::lastCreated();
    int ammo = gun != nullptr ? gun->currentAmmo : 0;
    Show(*text, ammo);
    text->color = ammo > 0 ? Color::white() : Color{1, 0.35f, 0.3f, 1};
  }
  if (Image* bar = healthBar.get()) bar->color = HealthColour(bar->fillAmount);
  GameManager* match = GameManager::instance;
  Object* player = match != nullptr ? match->playerCar.get() : nullptr;
  if (Text* text = shieldCount.get()) {
    PlayerShield* shield = player != nullptr ? player->GetComponent<PlayerShield>() : nullptr;
    Show(*text, shield != nullptr ? shield->shieldCount : 0);
  }
  // An enemy hit shows as health gone from the living enemies; a new enemy arriving adds health
  // and a destroyed one removes its last point, so the count of enemies is watched as well.
  EnemyTally enemies = CountEnemies();
  int32_t health = enemies.healthLeft;
  int32_t count = enemies.count;
  // The -1 set at construction means there is no earlier frame to compare with. Three enemies
  // going from 60 to 45 health start the marker; the same drop with the count falling from 3 to 2
  // does not, as the missing tank may account for it.
  if (lastEnemyHealth_ >= 0 && health < lastEnemyHealth_ && count >= lastEnemyCount_)
    hitMarkerLeft_ = kHitMarkerSeconds;
  lastEnemyHealth_ = health;
  lastEnemyCount_ = count;
  // Runs on game time, so the marker holds while the time scale is 0.
  hitMarkerLeft_ = std::max(0.0f, hitMarkerLeft_ - Time::deltaTime());
  if (Object* marker = hitMarker.get()) marker->SetActive(hitMarkerLeft_ > 0);
}

}  // namespace tf
