#pragma once
// The calendar of the desktop game: the system clock and the device's time zone.

#include <memory>
#include <string>

#include "platform/datetime.h"

namespace tf {

// `zoneName` picks a time zone of the system database ("Europe/Berlin"); empty means the device's
// own. An unknown zone is logged and universal time is used.
std::unique_ptr<Calendar> MakeDateCalendar(const std::string& zoneName = "");

}  // namespace tf
