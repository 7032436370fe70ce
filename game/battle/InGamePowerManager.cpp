/*
 * Drops rocket crates at randomly drawn markers, each drop scheduled ahead with Invoke. Start
 * queues the first one; a drop does not queue its successor, so every later crate needs a call to
 * InstantiateAnotherRocket.
 */
#include "game/battle/InGamePowerManager.h"

#include <string>

#include "game/GameClassState.h"
#include "platform/random.h"

namespace tf {

InGamePowerManager* InGamePowerManager::instance = ClassWide(instance);

void InGamePowerManager::Start() {
  instance = this;
  Invoke(&InGamePowerManager::InstantiateRocket, kFirstCrateDelay);
}

void InGamePowerManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void InGamePowerManager::InstantiateRocket() {
  // Without markers or a crate there is nowhere to send one; the level plays on with what it has.
  if (rocketPosses.empty() || !rocketPower) {
    Log::Warning("no rocket crate or marker: no rocket crate sent");
    return;
  }
  // The bounds are the first and last index: 4 markers give 0 and 3. The empty check above keeps
  // the upper one from becoming -1.
  rocketRandomPos = Random::Range(0, static_cast<int32_t>(rocketPosses.size()) - 1);
  Object* marker = rocketPosses[static_cast<size_t>(rocketRandomPos)].get();
  if (marker == nullptr) return;
  Instantiate(rocketPower, marker->transform().position(), marker->transform().rotation());
  Log::Info("rocket crate dropped at marker " + std::to_string(rocketRandomPos + 1));
}

void InGamePowerManager::InstantiateAnotherRocket() {
  // Nothing pending is cancelled, so two calls close together queue two crates.
  Invoke(&InGamePowerManager::InstantiateRocket, nextRocketPowerTime);
}

}  // namespace tf
