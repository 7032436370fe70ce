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

namespace tf {

class GameData {
 public:
  GameData() = delete;

  static constexpr const char* selectedCar = "selectedCar";      // int: tank number (index + 1)
  static constexpr const char* selectedLevel = "selectedLevel";  // int: level number
  static constexpr const char* totalScore = "totalScore";        // int: running score total
  static constexpr const char* totalMoney = "totalMoney";        // int: coin balance
  static constexpr const char* soundKey = "soundKey";            // float: master volume; int: 1 = sound off
  static constexpr const char* musicKey = "musicKey";            // int: 0 lets music play
  static constexpr const char* level = "level";                  // prefix of the level unlock keys (string)
  static constexpr const char* car = "car";                      // prefix of the tank unlock keys (string)
  static constexpr int32_t totalLevels = 20;
  static constexpr int32_t totalCars = 15;
  static constexpr const char* levelkill = "levelkill";    // prefix: int kills at a level's last attempt
  static constexpr const char* levelscore = "levelscore";  // prefix: int score setting at it
  static constexpr const char* totalUnlockedLevels = "totalUnlockedLevels";  // int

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
