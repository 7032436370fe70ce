// Feeds arbitrary text to the two readers of notification data from outside the run: the coins
// of an opened push notification's payload (never negative, never over the limit) and the stored
// time of the last notification (read back only as a time that prints and reads back).
// Run: notification_fuzz fuzz/corpus/notification
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/datetime_date/DateCalendar.h"
#include "game/services/notifications/NotificationController.h"
#include "platform/datetime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A zone with summer time, so that the hours that happen twice or never are in play.
  static std::unique_ptr<tf::Calendar> calendar = tf::MakeDateCalendar("Europe/Berlin");
  const std::string text(reinterpret_cast<const char*>(data), size);

  constexpr int32_t kLimit = 100000;
  if (auto coins = tf::NotificationController::ParseGiftCoins(text, kLimit); coins && (*coins < 0 || *coins > kLimit)) {
    std::abort();
  }
  if (auto moment = calendar->ParseLocal(text)) {
    // What was read prints as a time that reads back: the scheduling goes on from it. (Old zone
    // offsets with seconds, such as local mean time before 1893, print in whole minutes, so the
    // moment read back may differ by less than a minute.)
    auto again = calendar->ParseLocal(calendar->FormatLocal(*moment));
    if (!again || std::llabs(again->unixSeconds - moment->unixSeconds) >= 60) std::abort();
  }
  return 0;
}
