#include "game/battle/LevelManager.h"

#include <array>

#include "game/GameClassState.h"
#include "game/state/GameData.h"
#include "platform/tank_controller.h"
#include "platform/vehicle_controller.h"

namespace tf {

LevelManager* LevelManager::instance = ClassWide(instance);

LevelManager::TimeAndRockets LevelManager::ForLevel(int32_t level) {
  static constexpr std::array<TimeAndRockets, 20> kTable{{
      {1, 20, 3}, {1, 45, 3}, {1, 45, 3}, {2, 0, 5},  {2, 0, 5},  {2, 0, 6},  {2, 0, 8},
      {2, 0, 8},  {2, 0, 6},  {1, 20, 7}, {1, 45, 9}, {1, 45, 6}, {1, 45, 8}, {1, 20, 6},
      {1, 0, 6},  {1, 0, 4},  {1, 0, 6},  {1, 45, 7}, {1, 0, 5},  {1, 45, 8},
  }};
  if (level < 1 || level > 20) return {4, 30000, -1};
  return kTable[static_cast<size_t>(level - 1)];
}

void LevelManager::Start() {
  instance = this;
  SwitchTime();
}

void LevelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelManager::SwitchTime() {
  TimeAndRockets settings = ForLevel(GameData::GetSelectedLevel());
  levelMinutes = settings.minutes;
  levelSeconds = settings.seconds;
  TankGun* gun = TankGun::lastCreated();
  if (settings.rockets >= 0 && gun != nullptr) gun->currentAmmo = settings.rockets;
}

void LevelManager::SetEnginesRunning(bool running) {
  for (const Ref<Object>& car : AiCars) {
    if (!car) continue;
    if (auto* vehicle = car->GetComponent<VehicleController>()) vehicle->engineRunning = running;
  }
}

void LevelManager::StopGamePlay() { SetEnginesRunning(false); }
void LevelManager::StartGamePlay() { SetEnginesRunning(true); }

}  // namespace tf
