/*
 * Awake leaves full screen and schedules the return; the done flag is written only on that return,
 * so a run that ends sooner repeats the switch next time.
 */
#include "game/startup/FullScreenController.h"

#include "game/state/SavedKeys.h"
#include "platform/device.h"
#include "platform/prefs.h"

namespace tf {

void FullScreenController::Awake() {
  if (PlayerPrefs::GetInt(keys::kFullScreenDone, 0) != 0) return;
  Device::SetFullScreen(false);
  Invoke(&FullScreenController::ShowFullScreen, 1.0f);
}

void FullScreenController::ShowFullScreen() {
  Device::SetFullScreen(true);
  PlayerPrefs::SetInt(keys::kFullScreenDone, 1);
}

}  // namespace tf
