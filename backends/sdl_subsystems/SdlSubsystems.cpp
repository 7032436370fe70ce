#include "backends/sdl_subsystems/SdlSubsystems.h"

#include <mutex>

namespace tf {
namespace {

// SDL's own counts are process-wide, so the lock that guards them is too.
std::mutex& CountsLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

int SdlSubsystems::Init(Uint32 flags) {
  std::lock_guard hold(CountsLock());
  return SDL_InitSubSystem(flags);
}

bool SdlSubsystems::TryInit(Uint32 flags, int& result) {
  std::unique_lock hold(CountsLock(), std::try_to_lock);
  if (!hold.owns_lock()) return false;
  result = SDL_InitSubSystem(flags);
  return true;
}

void SdlSubsystems::Quit(Uint32 flags) {
  std::lock_guard hold(CountsLock());
  SDL_QuitSubSystem(flags);
}

}  // namespace tf
