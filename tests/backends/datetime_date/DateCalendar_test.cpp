// The date library's calendar: stored local times read back as the same moment (clock changes
// included), damaged texts are refused, and the push service's universal form.
#include "backends/datetime_date/DateCalendar.h"

#include <gtest/gtest.h>

#include <string>

namespace tf {
namespace {

// Tuesday, 22 December 2026 20:56:18 UTC.
constexpr DateTime kMoment{1797972978};
// Sunday, 25 October 2026 00:30:00 UTC: 02:30 in Berlin, in the hour the clocks repeat.
constexpr DateTime kRepeatedHour{1792888200};

TEST(DateCalendarTest, LocalTextReadsBackAsTheSameMomentInAnyZone) {
  for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "Asia/Kolkata"}) {
    SCOPED_TRACE(zone);
    auto calendar = MakeDateCalendar(zone);
    for (DateTime moment : {kMoment, kRepeatedHour, kRepeatedHour.AddHours(1), DateTime{0}}) {
      std::string text = calendar->FormatLocal(moment);
      EXPECT_EQ(calendar->ParseLocal(text), moment) << text;
    }
  }
}

TEST(DateCalendarTest, LocalTextIsTheZonesWallTimeWithItsOffset) {
  EXPECT_EQ(MakeDateCalendar("Europe/Berlin")->FormatLocal(kMoment), "2026-12-22 21:56:18 +0100");
  EXPECT_EQ(MakeDateCalendar("UTC")->FormatLocal(kMoment), "2026-12-22 20:56:18 +0000");
  // A text written in one zone is the same moment to a device that has moved to another.
  EXPECT_EQ(MakeDateCalendar("Asia/Kolkata")->ParseLocal("2026-12-22 21:56:18 +0100"), kMoment);
}

TEST(DateCalendarTest, DamagedStoredTimeIsRefused) {
  auto calendar = MakeDateCalendar("UTC");
  for (const char* text : {"", "garbage", "2026-12-22", "2026-13-22 20:56:18 +0000", "2026-12-22 25:56:18 +0000",
                           "2026-12-22 20:56:18 +0000 and more", "12/22/2026 8:56:18 PM"}) {
    EXPECT_FALSE(calendar->ParseLocal(text).has_value()) << text;
  }
}

TEST(DateCalendarTest, UniversalLongFormNamesWeekdayAndMonth) {
  EXPECT_EQ(MakeDateCalendar("Europe/Berlin")->FormatUniversalLong(kMoment), "Tuesday, 22 December 2026 20:56:18 UTC");
}

TEST(DateCalendarTest, UnknownZoneFallsBackToUniversalTime) {
  auto calendar = MakeDateCalendar("Nowhere/Atlantis");
  EXPECT_EQ(calendar->FormatLocal(kMoment), "2026-12-22 20:56:18 +0000");
}

TEST(DateCalendarTest, PinnedClockDecidesNow) {
  auto calendar = MakeDateCalendar("UTC");
  calendar->PinNow(kMoment);
  calendar->AdvancePinned(3600);
  EXPECT_EQ(calendar->Now(), kMoment.AddHours(1));
  calendar->UnpinNow();
  EXPECT_GT(calendar->Now().unixSeconds, kMoment.unixSeconds - 86400 * 365 * 10);
}

}  // namespace
}  // namespace tf
