#pragma once
// Dates and times of the wall clock: the moment now, local date-and-time texts that the game stores
// and reads back, the long universal form that the push service takes, and hours between moments.
// A calendar backend (the date library on the desktop) is installed as an engine service. Its clock
// can be pinned to a moment, so tests and scenarios decide what "now" is.

#include <cstdint>
#include <optional>
#include <string>

namespace tf {

// One moment, as whole seconds since 1970-01-01 00:00:00 UTC. Local and universal are only ways
// of writing it, so adding hours never trips over a daylight-saving change.
struct DateTime {
  int64_t unixSeconds = 0;

  DateTime AddSeconds(int64_t seconds) const { return DateTime{unixSeconds + seconds}; }
  DateTime AddHours(double hours) const { return DateTime{unixSeconds + static_cast<int64_t>(hours * 3600.0)}; }
  // Hours from `earlier` to this moment, with fractions; negative when this moment comes first.
  double HoursSince(DateTime earlier) const { return static_cast<double>(unixSeconds - earlier.unixSeconds) / 3600.0; }

  friend bool operator==(DateTime, DateTime) = default;
  friend auto operator<=>(DateTime, DateTime) = default;
};

class Calendar {
 public:
  virtual ~Calendar() = default;

  // The moment now: the pinned one while the clock is pinned, else the system clock's.
  DateTime Now() const { return pinned_ ? *pinned_ : SystemNow(); }
  void PinNow(DateTime moment) { pinned_ = moment; }
  void AdvancePinned(int64_t seconds) { pinned_ = Now().AddSeconds(seconds); }
  void UnpinNow() { pinned_.reset(); }

  // "2026-12-22 20:56:18 +0100": the wall time of the device's time zone with its offset, so that
  // the hour a clock change repeats still reads back as the moment that was written.
  virtual std::string FormatLocal(DateTime moment) const = 0;
  // Reads FormatLocal's text back; nothing when the text is not such a date and time.
  virtual std::optional<DateTime> ParseLocal(const std::string& text) const = 0;
  // "Tuesday, 22 December 2026 20:56:18 UTC": weekday, day, month name, year, time to the second.
  virtual std::string FormatUniversalLong(DateTime moment) const = 0;

 protected:
  virtual DateTime SystemNow() const = 0;

 private:
  std::optional<DateTime> pinned_;
};

}  // namespace tf
