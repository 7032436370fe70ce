/*
 * Puts the selected level's time limit and starting rockets into play at start, and switches the
 * engines of the listed AI cars on or off together.
 */
#include "game/battle/LevelManager.h"

#include "game/GameClassState.h"
#include "game/state/GameData.h"
#include "platform/tank_controller.h"
#include "platform/vehicle_controller.h"

namespace tf {

LevelManager* LevelManager::instance = ClassWide(instance);

void LevelManager::Start() {
  instance = this;
  SwitchTime();
}

void LevelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelManager::SwitchTime() {
  int32_t level = GameData::GetSelectedLevel();
  // Levels 1 to totalLevels use the scene's own settings; any other saved number, such as 0, takes
  // the fallback.
  TimeAndRockets settings = level >= 1 && level <= GameData::totalLevels ? timeAndRockets : kOutsideTheLevels;
  levelMinutes = settings.minutes;
  levelSeconds = settings.seconds;
  TankGun* gun = TankGun::lastCreated();
  // A negative count, like the fallback's -1, leaves the gun's ammo untouched, whereas 0 really
  // empties it.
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
