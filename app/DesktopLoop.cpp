// The desktop main loop.
#include "app/DesktopLoop.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "backends/window_sdl/DesktopWindow.h"
#include "platform/engine.h"

namespace tf {
namespace {

constexpr float kScriptFrame = 1.0f / 60.0f;  // scripts keep the headless runner's steady frames

// Plays until the window closes or the game quits; with a time limit, until that much game time has
// passed (or, should the game stay paused, four times as much real time).
void Play(Engine& engine, const DesktopWindow& window, const CommandLine& cl) {
  using Clock = std::chrono::steady_clock;
  double gameUntil = Time::time() + cl.seconds;
  double realUntil = Time::unscaledTime() + cl.seconds * 4 + 10;
  Clock::time_point last = Clock::now();
  bool presented = false;
  while (!engine.quitRequested() && !window.closeRequested()) {
    if (cl.secondsGiven && (Time::time() >= gameUntil - 1e-6 || Time::unscaledTime() >= realUntil)) break;
    Clock::time_point now = Clock::now();
    float seconds = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.RunFrame(seconds);
    if (!presented) NoteFirstFramePresented();
    presented = true;
  }
}

}  // namespace

void NoteFirstFramePresented() {
  std::fprintf(stderr, "%s\n", kFirstFrameMark);
  std::fflush(stderr);
}

int RunWindowed(Engine& engine, DesktopWindow& window, const CommandLine& cl,
                const std::vector<ScenarioCommand>& commands) {
  int status = 0;
  if (cl.script) {
    status = ScenarioRunner(engine, std::cerr, kScriptFrame).Run(commands, *cl.script);
  } else {
    Play(engine, window, cl);
  }
  if (cl.screenshot && !window.SaveScreenshot(*cl.screenshot) && status == 0) status = 1;
  return status;
}

}  // namespace tf
