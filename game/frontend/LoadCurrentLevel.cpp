/*
 * Switches a card's lock image to match the saved state of its level, at start and whenever
 * Lockcheck is called.
 */
#include "game/frontend/LoadCurrentLevel.h"

#include <string>

#include "game/GameClassState.h"
#include "game/state/GameData.h"
#include "platform/prefs.h"

namespace tf {

LoadCurrentLevel* LoadCurrentLevel::instance = ClassWide(instance);

bool LoadCurrentLevel::IsLevelUnlocked(int32_t levelNumber) {
  // Level 2 counts as open only when the string under the level prefix plus "2" is exactly
  // "unlocked".
  return PlayerPrefs::GetString(std::string(GameData::level) + std::to_string(levelNumber)) == "unlocked";
}

void LoadCurrentLevel::Start() {
  instance = this;
  Lockcheck();
}

void LoadCurrentLevel::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LoadCurrentLevel::Lockcheck() {
  if (lockImg) lockImg->SetActive(!IsLevelUnlocked(levelNum));
}

}  // namespace tf
