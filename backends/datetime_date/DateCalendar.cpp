#include "backends/datetime_date/DateCalendar.h"

#include <date/date.h>
#include <date/tz.h>

#include <chrono>
#include <exception>
#include <future>
#include <mutex>
#include <sstream>
#include <string_view>

#include "platform/engine.h"

namespace tf {
namespace {

using Seconds = std::chrono::seconds;
using SysSeconds = date::sys_time<Seconds>;

constexpr const char* kLocalPattern = "%Y-%m-%d %H:%M:%S %z";

SysSeconds ToSys(DateTime moment) { return SysSeconds{Seconds{moment.unixSeconds}}; }
DateTime FromSys(SysSeconds time) { return DateTime{time.time_since_epoch().count()}; }

// What looking a zone up found: the zone, or nothing and why.
struct ZoneLookup {
  const date::time_zone* zone = nullptr;
  std::string error;
};

// The date library reads the whole system zone database on its first look-up, which takes longer
// than drawing the first frame; so the look-up runs on a worker and only the first local time waits.
ZoneLookup FindZone(const std::string& zoneName) {
  try {
    return {zoneName.empty() ? date::current_zone() : date::locate_zone(zoneName), {}};
  } catch (const std::exception& error) {
    return {nullptr, error.what()};
  }
}

// The stored text comes back from a store that may be damaged, and the date library's reader
// overflows on some junk (a lone sign before digits, fields of the wrong width). Only the exact
// shape FormatLocal writes, "YYYY-MM-DD HH:MM:SS +HHMM", is handed to it.
bool HasTheShapeWeWrite(const std::string& text) {
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd sdddd";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const char c = text[i];
    switch (kShape[i]) {
      case 'd':
        if (c < '0' || c > '9') return false;
        break;
      case 's':
        if (c != '+' && c != '-') return false;
        break;
      default:
        if (c != kShape[i]) return false;
    }
  }
  // Years 0001 to 9998 and offsets that a zone can have (at most 14 hours) keep every moment read
  // printable in the same shape again, in whatever zone the device is.
  auto number = [&](size_t at, size_t digits) { return std::stoi(text.substr(at, digits)); };
  const int year = number(0, 4), offsetHours = number(21, 2), offsetMinutes = number(23, 2);
  return year >= 1 && year <= 9998 && offsetHours <= 14 && offsetMinutes <= 59;
}

class DateCalendar final : public Calendar {
 public:
  explicit DateCalendar(const std::string& zoneName)
      : zoneName_(zoneName), lookup_(std::async(std::launch::async, FindZone, zoneName)) {}

  std::string FormatLocal(DateTime moment) const override {
    const date::time_zone* zone = Zone();
    if (zone == nullptr) return date::format(kLocalPattern, ToSys(moment));
    return date::format(kLocalPattern, date::make_zoned(zone, ToSys(moment)));
  }

  // The offset written with the wall time makes the text one moment, whatever zone reads it.
  // The date library's reader keeps a fractional-seconds field unset until it sees one; GCC cannot
  // follow that through the inlined reader and warns about a value that is never read unset.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
  std::optional<DateTime> ParseLocal(const std::string& text) const override {
    if (!HasTheShapeWeWrite(text)) return std::nullopt;
    std::istringstream in(text);
    SysSeconds moment;
    in >> date::parse(kLocalPattern, moment);
    if (in.fail()) return std::nullopt;
    in >> std::ws;
    if (!in.eof()) return std::nullopt;  // trailing text: not a time we wrote
    return FromSys(moment);
  }
#pragma GCC diagnostic pop

  std::string FormatUniversalLong(DateTime moment) const override {
    return date::format("%A, %d %B %Y %H:%M:%S UTC", ToSys(moment));
  }

 protected:
  DateTime SystemNow() const override {
    return FromSys(std::chrono::time_point_cast<Seconds>(std::chrono::system_clock::now()));
  }

 private:
  // The log is written from the game's thread, once, when the zone is first needed.
  const date::time_zone* Zone() const {
    std::call_once(resolved_, [this] {
      ZoneLookup found = lookup_.get();
      zone_ = found.zone;
      if (zone_ == nullptr) {
        Log::Warning("time zone \"" + zoneName_ + "\" not found (" + found.error + "); using universal time");
      }
    });
    return zone_;
  }

  std::string zoneName_;
  mutable std::future<ZoneLookup> lookup_;
  mutable std::once_flag resolved_;
  mutable const date::time_zone* zone_ = nullptr;
};

}  // namespace

std::unique_ptr<Calendar> MakeDateCalendar(const std::string& zoneName) {
  return std::make_unique<DateCalendar>(zoneName);
}

}  // namespace tf
