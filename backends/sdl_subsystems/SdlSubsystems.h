#pragma once
// SDL counts its started subsystems (and the event queue they all share) without a lock, so two
// threads that start or stop one at the same moment can lose a count and tear down what the other
// still uses. The sound device opens on a thread of its own while the window is made, so every
// start and stop of ours goes through here, one at a time.

#include <SDL.h>

namespace tf {

class SdlSubsystems {
 public:
  // SDL_InitSubSystem; waits while another thread starts or stops one. 0 on success.
  static int Init(Uint32 flags);
  // As Init, but returns false at once, starting nothing, while another thread is starting or
  // stopping one; for a caller on the frame's path that can try again on a later frame.
  static bool TryInit(Uint32 flags, int& result);
  // SDL_QuitSubSystem; waits while another thread starts or stops one.
  static void Quit(Uint32 flags);
};

}  // namespace tf
