/*
 * Reads and writes the player's choices, sound settings and unlock states straight through
 * PlayerPrefs, keeping no copy in memory. Selections and settings are integers under fixed keys,
 * while each level or car has its own string entry, "unlocked" or "locked", under a numbered key.
 */
#include "game/state/GameData.h"

#include <string>

#include "platform/prefs.h"

namespace tf {

namespace {

constexpr const char* kUnlocked = "unlocked";
constexpr const char* kLocked = "locked";

// Joins prefix and number without a separator: "item" and 3 give "item3".
std::string ItemKey(const char* prefix, int32_t number) { return prefix + std::to_string(number); }

}  // namespace

int32_t GameData::GetSelectedCar() { return PlayerPrefs::GetInt(selectedCar); }
void GameData::SetSelectedCar(int32_t indx) { PlayerPrefs::SetInt(selectedCar, indx); }
int32_t GameData::GetSelectedLevel() { return PlayerPrefs::GetInt(selectedLevel); }
void GameData::SetSelectedLevel(int32_t indx) { PlayerPrefs::SetInt(selectedLevel, indx); }
int32_t GameData::GetSoundKey() { return PlayerPrefs::GetInt(soundKey); }
void GameData::SetSoundKey(int32_t num) { PlayerPrefs::SetInt(soundKey, num); }
int32_t GameData::GetMusicKey() { return PlayerPrefs::GetInt(musicKey); }
void GameData::SetMusicKey(int32_t num) { PlayerPrefs::SetInt(musicKey, num); }
int32_t GameData::GetTotalUnlockedLevels() { return PlayerPrefs::GetInt(totalUnlockedLevels); }
void GameData::SetTotalUnlockedLevels(int32_t indx) { PlayerPrefs::SetInt(totalUnlockedLevels, indx); }

void GameData::UnlockAllLevels() {
  // Levels count from 1, so the last one is totalLevels itself. The separate totalUnlockedLevels
  // value is not changed here.
  for (int32_t n = 1; n <= totalLevels; ++n) PlayerPrefs::SetString(ItemKey(level, n), kUnlocked);
}

void GameData::LockAllLevels() {
  for (int32_t n = 1; n <= totalLevels; ++n) PlayerPrefs::SetString(ItemKey(level, n), kLocked);
  // Has to follow the loop, which locks level 1 as well; the first level stays playable.
  PlayerPrefs::SetString(ItemKey(level, 1), kUnlocked);
}

void GameData::UnlockAllCars() {
  // Cars count from 0, unlike levels, so the last number is totalCars - 1.
  for (int32_t i = 0; i < totalCars; ++i) PlayerPrefs::SetString(ItemKey(car, i), kUnlocked);
}

}  // namespace tf
