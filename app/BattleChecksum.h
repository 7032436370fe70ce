#pragma once
// A cheap fingerprint of the run's state for replays: the frame, game time, the scene, every tank
// (where it stands, how it faces, how fast it moves) and the match's counts. Two runs that agree on
// it every second play the same battle; the first second they differ is where a replay went astray.

#include <cstdint>

namespace tf {

class Engine;

uint64_t BattleChecksum(const Engine& engine);

}  // namespace tf
