#pragma once
// The keys of the game's own saved state in the preferences store, the catalogue sizes, a few
// accessors and three bulk operations. Everything is static and acts on the store
// at once; GameData holds no state of its own.
//
// A per-item key is its prefix followed by the item number in plain decimal:
//   std::string(GameData::level) + std::to_string(n)   // "level1" .. "level20", level numbers 1..20
//   GameData::car + std::to_string(i)                  // "car0" .. "car14", tank indexes 0..14
// A level or tank is unlocked only when its key holds exactly "unlocked".

#include <cstdint>

#include "game/state/SavedKeys.h"

namespace tf {

class GameData {
 public:
  GameData() = delete;

  static constexpr const char* selectedCar = keys::kSelectedCar;
  static constexpr const char* selectedLevel = keys::kSelectedLevel;
  static constexpr const char* totalScore = keys::kTotalScore;
  static constexpr const char* totalMoney = keys::kTotalMoney;
  static constexpr const char* soundKey = keys::kSound;
  static constexpr const char* musicKey = keys::kMusic;
  static constexpr const char* level = keys::kLevelPrefix;
  static constexpr const char* car = keys::kCarPrefix;
  static constexpr int32_t totalLevels = 20;
  static constexpr int32_t totalCars = 15;
  static constexpr const char* levelkill = keys::kLevelKillPrefix;
  static constexpr const char* levelscore = keys::kLevelScorePrefix;
  static constexpr const char* totalUnlockedLevels = keys::kTotalUnlockedLevels;

  static int32_t GetSelectedCar();
  static void SetSelectedCar(int32_t indx);
  static int32_t GetSelectedLevel();
  static void SetSelectedLevel(int32_t indx);
  static int32_t GetSoundKey();
  static void SetSoundKey(int32_t num);
  static int32_t GetMusicKey();
  static void SetMusicKey(int32_t num);
  static int32_t GetTotalUnlockedLevels();
  static void SetTotalUnlockedLevels(int32_t indx);

  // "unlocked" under "level1" .. "level20".
  static void UnlockAllLevels();
  // "locked" under "level1" .. "level20", then "unlocked" under "level1". Nothing else changes.
  static void LockAllLevels();
  // "unlocked" under "car0" .. "car14".
  static void UnlockAllCars();
};

}  // namespace tf
