#include "game/battle/AiManager.h"

#include "game/GameClassState.h"
#include "game/battle/GameManager.h"
#include "platform/random.h"

namespace tf {

AiManager* AiManager::_instance = ClassWide(_instance);

void AiManager::Start() {
  _instance = this;
  totalPositions = static_cast<int>(aiPosses.size());
}

void AiManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void AiManager::SpawnNewCarAfter(float delay) {
  InvokeAfter(delay, [this] { SpawnNewCar(); });
}

void AiManager::SpawnNewCar() {
  GameManager* match = GameManager::instance;
  // Without a spawn point or a template there is nothing to send; the level plays on without.
  if (totalPositions <= 0 || match == nullptr || match->aiCars.empty()) {
    Log::Warning("no spawn point or enemy template: no replacement enemy");
    return;
  }
  currentPos = Random::Range(0, totalPositions - 1);
  const auto& choice =
      match->aiCars[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(match->aiCars.size()) - 1))];
  Object* point = aiPosses[static_cast<size_t>(currentPos)].get();
  if (point == nullptr || !choice) return;
  Instantiate(choice, point->transform().position(), point->transform().rotation());
}

}  // namespace tf
