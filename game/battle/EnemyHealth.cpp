#include "game/battle/EnemyHealth.h"

#include <algorithm>

namespace tf {

void EnemyHealth::Start() { currentHealth = MaxHealth; }

void EnemyHealth::reduceHealth() {
  currentHealth = std::clamp(currentHealth - 1, 0.0f, std::max(MaxHealth, 0.0f));
  // A bar with no health to show would divide by nothing; it stays empty instead.
  float share = MaxHealth > 0 ? currentHealth / MaxHealth : 0;
  if (HealthBar) HealthBar->transform().SetLocalScale({share, 1, 1});
}

}  // namespace tf
