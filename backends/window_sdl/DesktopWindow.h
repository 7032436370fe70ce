#pragma once
// The desktop window: an SDL2 window with an OpenGL 3.3 core context, drawn into at the drawing point
// of every frame and polled for input at the end of it. It reports its size to the cameras and
// follows the device's full-screen switch (F11 flips it).

#include <SDL.h>

#include <future>
#include <memory>
#include <string>

#include "backends/render_gl/GlRenderer.h"
#include "backends/window_sdl/SdlInputMapper.h"
#include "platform/device.h"
#include "platform/engine.h"

namespace tf {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool hidden = false;  // drawn but not shown (benchmarks, tests)
  bool vsync = true;
};

class DesktopWindow : public EngineSystem, public FullScreenWindow {
 public:
  // Opens the window and its context; null, with the reason logged, when the display or OpenGL 3.3
  // is not there.
  static std::unique_ptr<DesktopWindow> Open(Engine& engine, const WindowOptions& options = {});
  // Opens the window as the engine's drawing service; null when it cannot be opened.
  static DesktopWindow* Install(Engine& engine, const WindowOptions& options = {});
  ~DesktopWindow() override;

  void OnDraw() override;
  void OnFrameEnd() override;
  void ApplyFullScreen(bool fullScreen) override;

  // Draws the current state again and writes it as a PNG, before it reaches the screen.
  bool SaveScreenshot(const std::string& path);
  std::shared_ptr<Picture> CaptureScreen();
  gl::GlRenderer& renderer() { return *renderer_; }
  SdlInputMapper& input() { return input_; }
  // Takes the SDL events waiting now (the end of each frame does this too).
  void PumpEvents();
  bool closeRequested() const { return closeRequested_; }
  int width() const { return drawableWidth_; }
  int height() const { return drawableHeight_; }

  // `fonts`: the widgets' fonts being baked beside the window; empty: baked here.
  DesktopWindow(Engine& engine, SDL_Window* window, SDL_GLContext context, std::future<gl::UiFonts> fonts = {});

 private:
  void RefreshSize();
  void OpenControllers();

  Engine& engine_;
  SDL_Window* window_;
  SDL_GLContext context_;
  std::unique_ptr<gl::GlRenderer> renderer_;
  SdlInputMapper input_;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  bool closeRequested_ = false;
  bool controllersTried_ = false;
  bool controllersOpened_ = false;
};

}  // namespace tf
