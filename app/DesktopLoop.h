#pragma once
// The windowed game: frames at the pace of the display with real frame times, until the window is
// closed, the game quits, or the given seconds of game time have passed; a screenshot at the end.

#include <vector>

#include "app/CommandLine.h"
#include "runtime/scenario/ScenarioRunner.h"

namespace tf {

class Engine;
class DesktopWindow;

// The line the game writes to stderr once its first frame is presented (drawn and shown in the
// window, or stepped when headless), so start-up can be timed from outside to that moment.
inline constexpr const char* kFirstFrameMark = "first frame presented";

// Writes the mark; the loops call it once, after their first frame.
void NoteFirstFramePresented();

// Returns the exit status.
int RunWindowed(Engine& engine, DesktopWindow& window, const CommandLine& cl,
                const std::vector<ScenarioCommand>& commands);

}  // namespace tf
