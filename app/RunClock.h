#pragma once
// The calendar of a recorded, replayed or lab run: it starts at a given moment and follows the
// run's own frames instead of the machine's clock, so the dates the game logs and stores (the
// reminder times) come out the same when the run is played again, at any speed and on any day.

#include "platform/datetime.h"
#include "platform/engine.h"

namespace tf {

class RunClock : public EngineSystem {
 public:
  // Pins the engine's calendar (when it has one) at `start`, and keeps it moving with the frames.
  static void Install(Engine& engine, DateTime start);

  RunClock(Calendar& calendar, DateTime start);
  void OnInput() override;

 private:
  Calendar& calendar_;
  DateTime start_;
};

}  // namespace tf
