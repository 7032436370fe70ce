/*
 * Sends replacement enemies into the match. Others reach it through _instance, valid from Start to
 * OnDestroy, and book a delayed SpawnNewCar. That draws a point through ChooseSpawnPoint, which
 * tests each with IsFree, and a template from GameManager's aiCars.
 */
#include "game/battle/AiManager.h"

#include <vector>

#include "game/GameClassState.h"
#include "game/battle/AiController.h"
#include "game/battle/GameManager.h"
#include "platform/random.h"

namespace tf {

AiManager* AiManager::_instance = ClassWide(_instance);

void AiManager::Start() {
  _instance = this;
  // Counted once, so aiPosses must not shrink later: the draws index it up to this count.
  totalPositions = static_cast<int>(aiPosses.size());
}

void AiManager::OnDestroy() {
  // Only its own pointer is cleared, so a spawner that registered later stays reachable.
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
  currentPos = ChooseSpawnPoint();
  const auto& choice =
      match->aiCars[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(match->aiCars.size()) - 1))];
  Object* point = aiPosses[static_cast<size_t>(currentPos)].get();
  // The draw over all points does not skip empty references, so the chosen point may be null; no
  // enemy is sent then.
  if (point == nullptr || !choice) return;
  Instantiate(choice, point->transform().position(), point->transform().rotation());
}

bool AiManager::IsFree(const Object& point) const {
  auto standsOn = [&](const Object& tank) {
    Vector3 d = tank.transform().position() - point.transform().position();
    // Height is ignored: a tank 3 across and 4 along is 5 away and takes the point, while one at
    // exactly 6 leaves it free.
    d.y = 0;
    return d.magnitude() < kSpawnClearance;
  };
  for (AiController* enemy : gameObject().engine().FindObjectsOfType<AiController>()) {
    if (standsOn(enemy->gameObject())) return false;
  }
  GameManager* match = GameManager::instance;
  return match == nullptr || !match->playerCar || !standsOn(*match->playerCar);
}

int AiManager::ChooseSpawnPoint() const {
  std::vector<int> free;
  for (int i = 0; i < totalPositions; ++i) {
    const Object* point = aiPosses[static_cast<size_t>(i)].get();
    if (point != nullptr && IsFree(*point)) free.push_back(i);
  }
  if (free.empty()) return Random::Range(0, totalPositions - 1);
  return free[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(free.size()) - 1))];
}

}  // namespace tf
