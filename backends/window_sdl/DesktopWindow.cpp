// The SDL window, its OpenGL context and its event pump.
#include "backends/window_sdl/DesktopWindow.h"

#include "backends/sdl_subsystems/SdlSubsystems.h"
#include "platform/camera.h"

namespace tf {

// Creates the SDL window and its OpenGL context, draws each frame into it and feeds SDL's event
// queue to the input mapper. Open acquires the video subsystem, the window and the context in that
// order, then passes them to a DesktopWindow, whose destructor gives them back. OnDraw draws and
// swaps; OnFrameEnd empties the event queue. RefreshSize alone stores the drawable size, which the
// renderer, the cameras and the mapper all work from, so whatever resizes the window has to lead
// there.
std::unique_ptr<DesktopWindow> DesktopWindow::Open(Engine& engine, const WindowOptions& options) {
  if (SdlSubsystems::Init(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("no window: ") + SDL_GetError());
    return nullptr;
  }
  // The widgets' fonts are rasterised while the window and its context are made.
  std::future<gl::UiFonts> fonts = gl::UiFonts::StartBaking();
  // SDL reads these attributes when it makes the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SDL_Window* window = SDL_CreateWindow("Treadfire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, flags);
  if (window == nullptr) {
    Log::Error(std::string("no window: ") + SDL_GetError());
    SdlSubsystems::Quit(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  // No DesktopWindow owns the window or the video subsystem yet, so a failure here undoes the
  // earlier steps by hand, last one first.
  if (context == nullptr) {
    Log::Error(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SdlSubsystems::Quit(SDL_INIT_VIDEO);
    return nullptr;
  }
  // The swap interval belongs to the current context, so this must come before it; the renderer
  // built just below needs the context as well.
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  auto opened = std::make_unique<DesktopWindow>(engine, window, context, std::move(fonts));
  // From here `opened` owns everything: returning null runs its destructor, which frees the
  // context, the window and the video subsystem. Freeing them here too would do it twice.
  if (!opened->renderer_->ok()) {
    Log::Error("no window: the drawing shaders did not build");
    return nullptr;
  }
  Log::Info(std::string("window open: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return opened;
}

DesktopWindow* DesktopWindow::Install(Engine& engine, const WindowOptions& options) {
  std::unique_ptr<DesktopWindow> window = Open(engine, options);
  if (!window) return nullptr;
  // Ownership moves into the engine, so the caller gets a pointer it must not delete.
  return &engine.SetService(std::move(window));
}

DesktopWindow::DesktopWindow(Engine& engine, SDL_Window* window, SDL_GLContext context, std::future<gl::UiFonts> fonts)
    : engine_(engine),
      window_(window),
      context_(context),
      renderer_(std::make_unique<gl::GlRenderer>(std::move(fonts))),
      input_(engine) {
  RefreshSize();
  Device::SetFullScreenWindow(this);
  // Full screen may have been chosen before this window existed, so the constructor catches up
  // with the device's setting.
  if (Device::fullScreen()) ApplyFullScreen(true);
}

DesktopWindow::~DesktopWindow() {
  Device::SetFullScreenWindow(nullptr);
  // GL objects are deleted in whichever context is current, so this one is selected before the
  // renderer goes.
  SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();  // its GPU objects go before the context
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  if (controllersOpened_) SdlSubsystems::Quit(SDL_INIT_GAMECONTROLLER);
  SdlSubsystems::Quit(SDL_INIT_VIDEO);
  Camera::ResetScreenSize();
}

// Window size is in SDL's event units and drawable size in pixels: on a HiDPI display a 1280 x 720
// window may have 2560 x 1440 pixels. The cameras need only the pixels; the mapper needs both to
// convert between them.
void DesktopWindow::RefreshSize() {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  Camera::SetScreenSize(drawableWidth_, drawableHeight_);
  input_.SetWindowSize(windowWidth, windowHeight, drawableWidth_, drawableHeight_);
}

void DesktopWindow::OnDraw() {
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->DrawFrame(engine_, drawableWidth_, drawableHeight_, Time::unscaledDeltaTime());
  SDL_GL_SwapWindow(window_);
  if (!controllersTried_) OpenControllers();
}

// Game controllers wait until the first frame is on screen, so the player sees the game sooner;
// those already plugged in arrive then as connections. While the sound device's thread is still
// starting or stopping SDL's sound, they wait for a later frame rather than hold this one up. Tried
// once: without them the keys still play.
void DesktopWindow::OpenControllers() {
  int result = 0;
  // Leaves controllersTried_ false when the lock is taken, which is what makes OnDraw call again
  // after the next frame.
  if (!SdlSubsystems::TryInit(SDL_INIT_GAMECONTROLLER, result)) return;
  controllersTried_ = true;
  if (result != 0) {
    Log::Warning(std::string("game controllers unavailable: ") + SDL_GetError());
    return;
  }
  // Tells the destructor that it has a controller subsystem count to give back.
  controllersOpened_ = true;
}

void DesktopWindow::OnFrameEnd() { PumpEvents(); }

void DesktopWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) {
      closeRequested_ = true;
      engine_.RequestQuit();
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      RefreshSize();
    } else {
      input_.Handle(event);
    }
  }
  // Runs even when no event was waiting, so that the aim axes drop the last frame's mouse motion.
  input_.FinishEvents();
}

void DesktopWindow::ApplyFullScreen(bool fullScreen) {
  if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("full screen switch failed: ") + SDL_GetError());
  }
  // Reads the size back whether or not the switch worked, so the stored size follows what the
  // window really has.
  RefreshSize();
}

// Draws anew without swapping, because the back buffer's contents are undefined after a swap.
std::shared_ptr<Picture> DesktopWindow::CaptureScreen() {
  SDL_GL_MakeCurrent(window_, context_);
  renderer_->DrawFrame(engine_, drawableWidth_, drawableHeight_, Time::unscaledDeltaTime());
  glFinish();
  return renderer_->ReadScreen(drawableWidth_, drawableHeight_);
}

bool DesktopWindow::SaveScreenshot(const std::string& path) {
  std::shared_ptr<Picture> picture = CaptureScreen();
  // A null picture gives false and nothing is written.
  return picture && gl::GlRenderer::WritePng(*picture, path);
}

}  // namespace tf
