#include "game/battle/BattleCamera.h"

#include "game/Tags.h"
#include "game/battle/GameManager.h"
#include "game/state/GameData.h"

namespace tf {

void BattleCamera::Start() {
  SetTarget(gameObject().engine().FindWithTag(tags::kPlayerCar));
  LateUpdate();
}

void BattleCamera::LateUpdate() {
  TankCamera::LateUpdate();
  if (!target) return;
  const Transform& tank = target->transform();
  Vector3 ahead = tank.forward();
  ahead.y = 0;
  ahead = ahead.sqrMagnitude() > 1e-6f ? ahead.normalized() : Vector3::forward();
  transform().LookAt(tank.position() + ahead * aimAhead + Vector3::up() * aimHeight);
}

Object* BattleCamera::ChooseTarget(Object* offered) {
  GameManager* match = GameManager::instance;
  if (match == nullptr) return offered;
  int index = GameData::GetSelectedCar() - 1;
  if (index < 0 || index >= static_cast<int>(match->playerCars.size())) return offered;
  Object* chosen = match->playerCars[static_cast<size_t>(index)].get();
  return chosen != nullptr ? chosen : offered;
}

}  // namespace tf
