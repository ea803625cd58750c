#include "sites/local_time.h"

#include <date/tz.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "sites/zone_file.h"
#include "sites/zone_rule.h"

namespace heliovel {

// A zone as the date library reads it, and its file's closing rule for the instants from
// its last listed transition on (the date library keeps that transition's offset for ever).
struct LoadedZone {
  const date::time_zone* zone = nullptr;
  std::optional<long long> ruleFrom;
  std::optional<ZoneRule> rule;
};

namespace {

// The folder the date library reads its zones from (Debian's, which it finds first).
constexpr const char* kZoneFolder = "/usr/share/zoneinfo/";

// Zone: the loaded zone called name, loaded once and kept. Throws LocalClockError.
const LoadedZone& Zone(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<LoadedZone>> loaded;
  const std::lock_guard<std::mutex> hold(lock);
  std::unique_ptr<LoadedZone>& z = loaded[name];
  if (z) return *z;
  const date::time_zone* zone = nullptr;
  try {
    zone = date::locate_zone(name);
  } catch (const std::exception&) {
    // "... could not be located" for an unknown name, or why the database failed; only the
    // latter is worth passing on.
    try {
      (void)date::get_tzdb();
    } catch (const std::exception& db) {
      loaded.erase(name);
      throw LocalClockError{"the system's time zone database (/usr/share/zoneinfo) could not be read: " +
                            std::string(db.what())};
    }
    loaded.erase(name);
    throw LocalClockError{
        "not a zone of the system's time zone database (an IANA name such as Europe/Berlin is needed)"};
  }
  z = std::make_unique<LoadedZone>();
  z->zone = zone;
  // The name is one the database holds, so it names a file of its folder.
  if (const std::optional<ZoneFileEnd> end = ReadZoneFileEnd(kZoneFolder + name)) {
    z->rule = ZoneRule::Parse(end->rule);
    if (z->rule) z->ruleFrom = end->lastTransition;
  }
  return *z;
}

}  // namespace

LocalClock::LocalClock(const std::string& zoneName) : zone_(&Zone(zoneName)), name_(zoneName) {}

ZoneCivilTime LocalClock::At(std::chrono::sys_seconds utc) const {
  int offsetSeconds = 0;
  ZoneCivilTime t;
  if (zone_->ruleFrom && utc.time_since_epoch().count() >= *zone_->ruleFrom) {
    RuleOffset r = zone_->rule->At(utc.time_since_epoch().count());
    offsetSeconds = r.utcOffsetSeconds;
    t.daylightSaving = r.daylightSaving;
    t.abbreviation = std::move(r.abbreviation);
  } else {
    const date::sys_info info = zone_->zone->get_info(utc);
    offsetSeconds = static_cast<int>(info.offset.count());
    t.daylightSaving = info.save != std::chrono::minutes(0);
    t.abbreviation = info.abbrev;
  }
  const auto local = utc + std::chrono::seconds(offsetSeconds);  // seconds of the civil clock, counted as if UTC
  const auto days = std::chrono::floor<std::chrono::days>(local);
  const std::chrono::year_month_day ymd{days};
  const std::chrono::seconds inDay = local - days;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(inDay.count() / 3600);
  t.minute = static_cast<int>(inDay.count() / 60 % 60);
  t.second = static_cast<int>(inDay.count() % 60);
  t.utcOffsetSeconds = offsetSeconds;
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
