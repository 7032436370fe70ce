// Start-up values of the process-wide settings.
#include "runtime/core/ProcessState.h"

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "runtime/audio/LoadedClips.h"
#include "runtime/resources/ContentDirectory.h"

namespace tf {

// Clears the log first, then resets preferences, input, device, content root, screen size, picture
// limits and loaded clips in turn, so whatever those later steps log stays in the new log.
void ResetProcessState() {
  Log::Clear();
  PlayerPrefs::ResetForTests();
  InputFeed::Reset();
  Device::Reset();
  Resources::SetRoot(DefaultContentDirectory());
  Camera::ResetScreenSize();
  Picture::ResetLimits();
  ForgetLoadedClips();
}

}  // namespace tf
