#pragma once
// In a replay, the autoplay bot's recorded inputs drive the player's tank in its place: the throttle
// and steer it set each frame, and its shots, given at the same point of the frame the bot gave
// them. So a recorded bot battle plays the same again after the bot itself has changed; only a
// change to the game's own rules makes it go astray (which the checksums then say).

#include <cstdint>

#include "platform/engine.h"

namespace tf {

class TankController;

class RecordedDriver : public Component {
 public:
  // Named like the bot's carrier, and made at the moment the bot was, so that it takes the bot's
  // place in the frame's order of updates.
  static RecordedDriver& Install(Engine& engine);
  static void Uninstall(Engine& engine);
  static RecordedDriver* Find(Engine& engine);

  // What the next frame brings: the inputs from then on, and shots in that frame.
  void Drive(float throttle, float steer);
  void FireShots(int32_t shots) { pendingShots_ += shots; }
  void RaiseShields(int32_t shields) { pendingShields_ += shields; }

  int32_t shotsFired = 0;

  void Update() override;
  void OnDisable() override;

 private:
  TankController* PlayerTank() const;
  // Puts the tank driven so far back to rest and drives `next` (none: nothing) from now on.
  void Leave(TankController* next);

  Ref<TankController> tank_;
  float throttle_ = 0;
  float steer_ = 0;
  int32_t pendingShots_ = 0;
  int32_t pendingShields_ = 0;
};

}  // namespace tf
