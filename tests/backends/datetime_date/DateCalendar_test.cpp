// The date library's calendar: stored local times read back as the same moment (clock changes
// included), damaged texts are refused, and the push service's universal form.
#include "backends/datetime_date/DateCalendar.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// Junk from a damaged store, some of which once sent the date library's reader into undefined
// behaviour (a NaN turned into a number, a negated minimum), and near misses of the written shape.
TEST(DateCalendarTest, JunkStoredTimeIsRefusedAsAParseFailure) {
  auto calendar = MakeDateCalendar("Europe/Berlin");
  struct Case {
    const char* why;
    std::string text;
  };
  const Case cases[] = {
      {"fields run together", "6-0-240:0:"},
      {"a bare sign for the year", "--12-22 20:56:18 +0000"},
      {"a negative year", "-2026-12-22 20:56:18 +0000"},
      {"an offset of many digits", "2026-12-22 20:56:18 -9223372036854775808"},
      {"seconds with a fraction", "2026-12-22 20:56:18.5 +0000"},
      {"seconds as a word", "2026-12-22 20:56:nan +0000"},
      {"one-digit fields", "2026-1-2 3:4:5 +0000"},
      {"a year of many digits", "99999999999-12-22 20:56:18 +0000"},
      {"leading space", " 2026-12-22 20:56:18 +0000"},
      {"a sign inside the month", "2026-+2-22 20:56:18 +0000"},
      {"an offset without its sign", "2026-12-22 20:56:18 00000"},
      // Found by fuzzing: a moment before year 1 that no longer prints in the stored shape.
      {"an offset of 89 hours", "0000-01-04 02:30:00 +8909"},
      {"an offset of 60 minutes", "2026-12-22 20:56:18 +0060"},
      {"the year 0", "0000-06-01 12:00:00 +0000"},
      {"the year 9999, whose last day can print as 10000", "9999-12-31 23:00:00 -1400"},
      {"an embedded NUL", std::string("2026-12-22 20:56:18 +0000").replace(23, 1, 1, '\0')},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(calendar->ParseLocal(c.text).has_value()) << c.why << ": " << c.text;
  }
  // The shape written is still read, with either sign of offset.
  EXPECT_EQ(calendar->ParseLocal("2026-12-22 15:56:18 -0500"), kMoment);
}

TEST(DateCalendarTest, UniversalLongFormNamesWeekdayAndMonth) {
  EXPECT_EQ(MakeDateCalendar("Europe/Berlin")->FormatUniversalLong(kMoment), "Tuesday, 22 December 2026 20:56:18 UTC");
}

TEST(DateCalendarTest, UnknownZoneFallsBackToUniversalTime) {
  auto calendar = MakeDateCalendar("Nowhere/Atlantis");
  EXPECT_EQ(calendar->FormatLocal(kMoment), "2026-12-22 20:56:18 +0000");
}

// The device's zone is looked up off the game's thread; the first local time must still be in it.
TEST(DateCalendarTest, DeviceZoneIsTheOneTheSystemLinks) {
  std::error_code error;
  const std::filesystem::path link = std::filesystem::read_symlink("/etc/localtime", error);
  const std::string target = link.string();
  const std::string marker = "zoneinfo/";
  const auto at = target.find(marker);
  if (error || at == std::string::npos) GTEST_SKIP() << "/etc/localtime does not link into the zone database";
  const std::string zoneName = target.substr(at + marker.size());
  SCOPED_TRACE(zoneName);
  for (DateTime moment : {kMoment, kRepeatedHour}) {
    EXPECT_EQ(MakeDateCalendar()->FormatLocal(moment), MakeDateCalendar(zoneName)->FormatLocal(moment));
  }
}

// A calendar may be dropped while its zone is still being looked up (a quick start and quit).
TEST(DateCalendarTest, CalendarDroppedBeforeItsFirstLocalTime) {
  for (const char* zone : {"", "Europe/Berlin", "Nowhere/Atlantis"}) {
    auto calendar = MakeDateCalendar(zone);
    EXPECT_EQ(calendar->FormatUniversalLong(kMoment), "Tuesday, 22 December 2026 20:56:18 UTC") << zone;
  }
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
