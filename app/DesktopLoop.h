#pragma once
// The windowed game: frames at the pace of the display with real frame times, until the window is
// closed, the game quits, or the given seconds of game time have passed; a screenshot at the end.

#include <vector>

#include "app/CommandLine.h"
#include "runtime/scenario/ScenarioRunner.h"

namespace tf {

class Engine;
class DesktopWindow;

// Returns the exit status.
int RunWindowed(Engine& engine, DesktopWindow& window, const CommandLine& cl,
                const std::vector<ScenarioCommand>& commands);

}  // namespace tf
