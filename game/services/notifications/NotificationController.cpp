#include "game/services/notifications/NotificationController.h"

namespace tf {

NotificationController* NotificationController::instance = nullptr;

void NotificationController::Awake() { instance = this; }

void NotificationController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void NotificationController::initOneSignalLocally() {
  startCount_++;
  // Stand-in until the push service is wired: the ids are not secrets, but only whether one is
  // set matters to a reader of the log.
  Log::Info(std::string("------- push service start (stand-in), app id ") +
            (OneSignalAppID.empty() ? "default" : "from configuration"));
}

}  // namespace tf
