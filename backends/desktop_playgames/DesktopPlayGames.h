#pragma once
// A desktop has no leaderboard service: the stand-in signs the player in as a local player (so the
// game's sign-in, report and screen paths all run), keeps the best score and the unlocked
// achievements for the run and writes them to the log; its "screens" are log lines too.

#include <memory>

#include "platform/playgames.h"

namespace tf {

std::unique_ptr<PlayGamesPlatform> MakeDesktopPlayGames();

}  // namespace tf
