#include "sites/local_time.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sites/module_loader.h"
#include "sites/zones/zone_module.h"

// A build that links the module's code into itself (the unit tests) uses it directly; in the
// program this stays null and the module is loaded. Hidden, so that it is never looked up in
// another library at run time.
extern "C" __attribute__((weak, visibility("hidden"))) const HeliovelZoneTable* heliovel_zone_table_1(void);

namespace heliovel {
namespace {

// ZoneTable: the module's table, loaded once and kept. Throws LocalClockError when the
// module cannot be loaded.
const HeliovelZoneTable& ZoneTable() {
  static std::string failure;
  static const HeliovelZoneTable* table = [] {
    if (heliovel_zone_table_1 != nullptr) return heliovel_zone_table_1();
    const auto entry = reinterpret_cast<HeliovelZoneModuleEntry>(
        LoadModuleEntry({HELIOVEL_ZONES_MODULE_FROM_BIN, HELIOVEL_ZONES_MODULE_IN_BUILD, "time zone module"},
                        HELIOVEL_ZONE_MODULE_ENTRY, failure));
    return entry == nullptr ? nullptr : entry();
  }();
  if (table == nullptr) throw LocalClockError{failure};
  return *table;
}

}  // namespace

LocalClock::LocalClock(const std::string& zoneName) : zone_(nullptr), name_(zoneName) {
  const HeliovelZoneTable& table = ZoneTable();
  int failure = 0;
  char reason[512] = "";
  zone_ = table.locate(zoneName.c_str(), &failure, reason, sizeof reason);
  if (zone_ != nullptr) return;
  if (failure == 2) {
    throw LocalClockError{"the system's time zone database (/usr/share/zoneinfo) could not be read: " +
                          std::string(reason)};
  }
  throw LocalClockError{"not a zone of the system's time zone database (an IANA name such as Europe/Berlin is needed)"};
}

ZoneCivilTime LocalClock::At(std::chrono::sys_seconds utc) const {
  HeliovelZoneOffset info{};
  ZoneTable().offsetAt(zone_, utc.time_since_epoch().count(), &info);
  const auto local = utc + std::chrono::seconds(info.offsetSeconds);  // seconds of the civil clock, counted as if UTC
  const auto days = std::chrono::floor<std::chrono::days>(local);
  const std::chrono::year_month_day ymd{days};
  const std::chrono::seconds inDay = local - days;
  ZoneCivilTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(inDay.count() / 3600);
  t.minute = static_cast<int>(inDay.count() / 60 % 60);
  t.second = static_cast<int>(inDay.count() % 60);
  t.utcOffsetSeconds = static_cast<int>(info.offsetSeconds);
  t.daylightSaving = info.daylightSaving != 0;
  t.abbreviation = info.abbreviation;
  return t;
}

std::chrono::sys_seconds UtcJdToSysSeconds(double utcJd) {
  constexpr double kUnixEpochJd = 2440587.5;
  return std::chrono::sys_seconds(std::chrono::seconds(std::llround((utcJd - kUnixEpochJd) * 86400)));
}

std::chrono::sys_seconds ZoneClockInstant(int year, int month, int day, int zoneHour, double zoneMeridianDegWest) {
  const std::chrono::year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                        std::chrono::day(static_cast<unsigned>(day))};
  const long long meridianHours = std::llround(zoneMeridianDegWest / 15);
  const std::chrono::sys_days d{ymd};
  return std::chrono::sys_seconds(d.time_since_epoch()) + std::chrono::hours(zoneHour + meridianHours);
}
std::string IsoCivilTimeText(const ZoneCivilTime& t) {
  const int size = std::abs(t.utcOffsetSeconds);
  char offset[16];
  if (size % 60 != 0) {
    std::snprintf(offset, sizeof offset, "%c%02d:%02d:%02d", t.utcOffsetSeconds < 0 ? '-' : '+', size / 3600,
                  size / 60 % 60, size % 60);
  } else {
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", t.utcOffsetSeconds < 0 ? '-' : '+', size / 3600,
                  size / 60 % 60);
  }
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%s", t.year, t.month, t.day, t.hour, t.minute,
                t.second, offset);
  return text;
}

}  // namespace heliovel
