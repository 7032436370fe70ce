#pragma once
// A desktop has no push service: the stand-in answers like a registered device, accepts every
// notification (logging when it would be delivered) and never delivers one, since there is no tray.

#include <memory>

#include "platform/push.h"

namespace tf {

std::unique_ptr<PushService> MakeDesktopPushService();

}  // namespace tf
