/*
 * Converts between UTC instants and civil time. A clock is bound to one named zone when
 * constructed, and its lookups then turn UTC seconds into calendar fields plus the offset in
 * force, which the ISO formatter can print. Two free functions produce such UTC seconds, from a
 * Julian date or from a fixed-meridian zone hour, without consulting the zone database.
 */
#include "printouts/local_time.h"

#include <date/tz.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace heliovel {

LocalClock::LocalClock(const std::string& zoneName) : zone_(nullptr), name_(zoneName) {
  try {
    zone_ = date::locate_zone(zoneName);
  } catch (const std::exception&) {
    // locate_zone says "... could not be located" for an unknown name, or why the database
    // failed; only the latter is worth passing on.
    try {
      (void)date::get_tzdb();
    } catch (const std::exception& db) {
      throw LocalClockError{"the system's time zone database (/usr/share/zoneinfo) could not be read: " +
                            std::string(db.what())};
    }
    throw LocalClockError{"not a zone of the system's time zone database (an IANA name such as Europe/Berlin is needed)"};
  }
}

// Needs no null check on zone_, because the constructor either sets it or throws.
ZoneCivilTime LocalClock::At(std::chrono::sys_seconds utc) const {
  const date::sys_info info = zone_->get_info(utc);
  const auto local = utc + info.offset;  // seconds of the civil clock, counted as if UTC
  // Floor, not truncation, keeps inDay within 0 to 86399 before 1970 too: local second -1 gives
  // day -1 and 23:59:59.
  const auto days = std::chrono::floor<std::chrono::days>(local);
  const date::year_month_day ymd{date::sys_days(days.time_since_epoch())};
  const std::chrono::seconds inDay = local - days;
  ZoneCivilTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(inDay.count() / 3600);
  t.minute = static_cast<int>(inDay.count() / 60 % 60);
  t.second = static_cast<int>(inDay.count() % 60);
  t.utcOffsetSeconds = static_cast<int>(info.offset.count());
  t.daylightSaving = info.save != std::chrono::minutes(0);
  t.abbreviation = info.abbrev;
  return t;
}

std::chrono::sys_seconds UtcJdToSysSeconds(double utcJd) {
  constexpr double kUnixEpochJd = 2440587.5;
  // Rounds to the nearest second, since a double's tiny error could otherwise drop a whole one;
  // 2440588.0 gives 43200, noon on 1 January 1970.
  return std::chrono::sys_seconds(std::chrono::seconds(std::llround((utcJd - kUnixEpochJd) * 86400)));
}

std::chrono::sys_seconds ZoneClockInstant(int year, int month, int day, int zoneHour, double zoneMeridianDegWest) {
  const date::year_month_day ymd{date::year(year), date::month(static_cast<unsigned>(month)),
                                 date::day(static_cast<unsigned>(day))};
  // Whole hours west of Greenwich, negative to the east, with no daylight saving: 75 gives 5, so
  // zone hour 0 is 05:00 UTC. An hour sum past 23 runs into the next day.
  const long long meridianHours = std::llround(zoneMeridianDegWest / 15);
  const date::sys_days d{ymd};
  return std::chrono::sys_seconds(d.time_since_epoch()) + std::chrono::hours(zoneHour + meridianHours);
}

std::string IsoCivilTimeText(const ZoneCivilTime& t) {
  // The sign is printed separately, so -1800 keeps it and reads -00:30.
  const int size = std::abs(t.utcOffsetSeconds);
  char offset[16];
  // Offsets that are not whole minutes also show seconds: 3208 reads +00:53:28.
  if (size % 60 != 0) {
    std::snprintf(offset, sizeof offset, "%c%02d:%02d:%02d", t.utcOffsetSeconds < 0 ? '-' : '+', size / 3600,
                  size / 60 % 60, size % 60);
  } else {
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", t.utcOffsetSeconds < 0 ? '-' : '+', size / 3600, size / 60 % 60);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", t.year, t.month, t.day, t.hour, t.minute,
                t.second, offset);
  return text;
}

}  // namespace heliovel
