#pragma once
// Real local time: the civil date and time of a UTC instant in an IANA time zone, from the
// system's time zone database (Howard Hinnant's date library over /usr/share/zoneinfo; after a
// zone's last listed transition, the closing rule of its file). The classic zone clock (zone
// meridian, daylight-saving window) is another thing and is not touched by this.
#include <chrono>
#include <string>

namespace heliovel {

// Why a zone name is refused, or why the database could not be read: one line, without the
// name itself.
struct LocalClockError {
  std::string message;
};

// The civil date and time shown by a zone's clocks at one instant.
struct ZoneCivilTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int utcOffsetSeconds = 0;  // civil time minus UTC, daylight saving included
  bool daylightSaving = false;
  std::string abbreviation;  // "CEST", or "+0530" where the database has no letters
};

struct LoadedZone;

// LocalClock: one zone of the database. Cheap to copy; the zone data lives as long as the
// program.
class LocalClock {
 public:
  // zoneName: an IANA name ("Europe/Berlin", "UTC"). Throws LocalClockError for a name the
  // system's database does not hold, or when that database cannot be read.
  explicit LocalClock(const std::string& zoneName);

  // At: the civil time of the UTC instant utc (whole seconds; leap seconds not counted, as in
  // POSIX time). Every instant has exactly one civil time: where the clocks go back, the same
  // civil time comes twice with different offsets; where they go forward, civil times are
  // skipped and never shown.
  ZoneCivilTime At(std::chrono::sys_seconds utc) const;

  const std::string& name() const { return name_; }

 private:
  const LoadedZone* zone_;  // kept for the program's life
  std::string name_;
};

// UtcJdToSysSeconds: the UTC Julian date utcJd (days, as ZoneClockToUtcJd gives it) as
// seconds since 1970-01-01 00:00 UTC, rounded to the nearest second.
std::chrono::sys_seconds UtcJdToSysSeconds(double utcJd);

// ZoneClockInstant: the UTC instant of whole hour zoneHour (may be 24 or more, or negative)
// on year-month-day of the classic zone clock whose meridian lies zoneMeridianDegWest degrees
// west (a whole multiple of 15, daylight-saving shift included): UTC = zone time + meridian /
// 15 hours. Exact integer arithmetic; the same instant as ZoneClockToUtcJd.
std::chrono::sys_seconds ZoneClockInstant(int year, int month, int day, int zoneHour, double zoneMeridianDegWest);

// IsoCivilTimeText: "1995-07-04T14:00:00+02:00" (ISO 8601, offset with seconds only where it
// has them, as local mean time does before a zone's first standard time).
std::string IsoCivilTimeText(const ZoneCivilTime& t);

}  // namespace heliovel
