#pragma once
// One battle of the balance lab (--battle LEVEL:TANK): it readies the store as a player who reached
// that level and owns that tank would have it (both unlocked and selected), goes from the menu to the
// battle, puts the autoplay bot in the seat, dismisses the help pages as a player would, and once the
// level has ended and its pages have paid out prints one result line and ends the run.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/engine.h"

namespace tf {

class LabBattle : public Component {
 public:
  static constexpr const char* kObjectName = "LabBattle";
  // The level-complete page pays coins at once and refreshes XP after a delay; this covers both.
  static constexpr float kPayOutWait = 3;

  // What one battle came to; `Line` is the machine-readable form the lab reads back.
  struct Result {
    int32_t level = 0;
    int32_t tank = 0;
    uint64_t seed = 0;
    bool won = false;
    float seconds = 0;  // game time from the start of play to the end of the level
    int32_t kills = 0;
    int32_t rocketsFired = 0;
    int32_t cratesPicked = 0;
    int32_t rocketsPicked = 0;  // rockets the crates gave
    float healthLeft = 0;       // 0..1 of the tank's full health
    int32_t coins = 0;
    int32_t xp = 0;

    std::string Line() const;
  };

  // Without the bot when a replay brings the bot's recorded inputs instead.
  static LabBattle& Install(Engine& engine, int32_t level, int32_t tank, uint64_t seed, std::ostream& out,
                            bool withBot = true);

  void Update() override;

 private:
  enum class Stage { ToMenu, ToBattle, Battle, PayOut, Done };

  void ReadyStore() const;
  void ClaimWelcomeGift();
  void BeginBattle();
  void Play();
  void TrackAmmo();
  int32_t ShotsFired() const;
  void EndBattle();
  void Report();

  Stage stage_ = Stage::ToMenu;
  Result result_;
  std::ostream* out_ = nullptr;
  float playStart_ = -1;
  float payOutAt_ = 0;
  int32_t coinsBefore_ = 0;
  int32_t xpBefore_ = 0;
  int32_t lastAmmo_ = -1;
  int32_t lastShots_ = 0;
};

}  // namespace tf
