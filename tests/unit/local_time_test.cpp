// Real local time from the system's time zone database: offsets in summer and winter, zones
// off the whole hour, and the instants where the clocks go forward or back.
#include "sites/local_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "sites/zone_rule.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/true_sky.h"
#endif

namespace heliovel {
namespace {

using std::chrono::hours;
using std::chrono::seconds;
using std::chrono::sys_seconds;

// The UTC instant of a date and time (whole seconds).
sys_seconds Utc(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  return ZoneClockInstant(year, month, day, hour, 0) + std::chrono::minutes(minute) + seconds(second);
}

TEST(LocalTime, CivilTimeOfAnInstantInItsZone) {
  struct Case {
    const char* zone;
    sys_seconds utc;
    const char* iso;
    const char* abbreviation;
    bool daylightSaving;
  };
  const Case cases[] = {
      {"Europe/Berlin", Utc(1995, 7, 4, 12), "1995-07-04T14:00:00+02:00", "CEST", true},
      {"Europe/Berlin", Utc(1995, 1, 4, 12), "1995-01-04T13:00:00+01:00", "CET", false},
      {"UTC", Utc(1995, 7, 4, 12), "1995-07-04T12:00:00+00:00", "UTC", false},
      // Half and three-quarter hours; a southern zone whose summer is January.
      {"Asia/Kolkata", Utc(1995, 1, 4, 12), "1995-01-04T17:30:00+05:30", "IST", false},
      {"Asia/Kathmandu", Utc(2000, 1, 4, 12), "2000-01-04T17:45:00+05:45", "+0545", false},
      {"America/St_Johns", Utc(1995, 1, 4, 12), "1995-01-04T08:30:00-03:30", "NST", false},
      {"Australia/Adelaide", Utc(1995, 1, 4, 12), "1995-01-04T22:30:00+10:30", "ACDT", true},
      {"Australia/Adelaide", Utc(1995, 7, 4, 12), "1995-07-04T21:30:00+09:30", "ACST", false},
      {"Australia/Sydney", Utc(1995, 1, 4, 12), "1995-01-04T23:00:00+11:00", "AEDT", true},
      // A day ahead of UTC across the date line; local mean time before standard time.
      {"Pacific/Kiritimati", Utc(2000, 1, 1, 10), "2000-01-02T00:00:00+14:00", "+14", false},
      {"America/New_York", Utc(1880, 1, 1, 12), "1880-01-01T07:03:58-04:56:02", "LMT", false},
      // The clocks go forward at 01:00 UTC: 02:00 to 02:59 is never shown.
      {"Europe/Berlin", Utc(2024, 3, 31, 0, 59, 59), "2024-03-31T01:59:59+01:00", "CET", false},
      {"Europe/Berlin", Utc(2024, 3, 31, 1), "2024-03-31T03:00:00+02:00", "CEST", true},
      // They go back at 01:00 UTC: 02:30 comes twice, told apart by the offset.
      {"Europe/Berlin", Utc(2024, 10, 27, 0, 30), "2024-10-27T02:30:00+02:00", "CEST", true},
      {"Europe/Berlin", Utc(2024, 10, 27, 1, 30), "2024-10-27T02:30:00+01:00", "CET", false},
      {"Australia/Sydney", Utc(2024, 4, 6, 15, 30), "2024-04-07T02:30:00+11:00", "AEDT", true},
      {"Australia/Sydney", Utc(2024, 4, 6, 16, 30), "2024-04-07T02:30:00+10:00", "AEST", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.iso);
    const LocalClock clock(c.zone);
    EXPECT_EQ(clock.name(), c.zone);
    const ZoneCivilTime t = clock.At(c.utc);
    EXPECT_EQ(IsoCivilTimeText(t), c.iso);
    EXPECT_EQ(t.abbreviation, c.abbreviation);
    EXPECT_EQ(t.daylightSaving, c.daylightSaving);
  }
  const ZoneCivilTime t = LocalClock("Asia/Kolkata").At(Utc(1995, 1, 4, 12, 1, 2));
  EXPECT_EQ((std::array<int, 7>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.utcOffsetSeconds}),
            (std::array<int, 7>{1995, 1, 4, 17, 31, 2, 19800}));
}

TEST(LocalTime, UnknownZonesRefused) {
  for (const char* name : {"Europe/Berln", "", "CEST", "Mars/Olympus", "../../etc/passwd", "Europe/Berlin "}) {
    try {
      LocalClock clock(name);
      ADD_FAILURE() << "accepted: '" << name << "'";
    } catch (const LocalClockError& e) {
      EXPECT_EQ(e.message.find('\n'), std::string::npos);
      EXPECT_NE(e.message.find("not a zone of the system's time zone database"), std::string::npos) << e.message;
    }
  }
}

TEST(LocalTime, AfterTheLastListedTransitionTheFilesClosingRuleHolds) {
  // Most files list transitions up to 2037 and then give a rule (the POSIX TZ text at their
  // end); the civil times below are Python zoneinfo's, from the same files. Nuuk changes at
  // -1:00, Jerusalem at 26:00, Gaza at 50:00; Dublin's winter is its daylight saving.
  struct Case {
    const char* zone;
    sys_seconds utc;
    const char* iso;
    const char* abbreviation;
    bool daylightSaving;
  };
  const Case cases[] = {
      {"Europe/Berlin", Utc(2038, 6, 30, 22, 0, 0), "2038-07-01T00:00:00+02:00", "CEST", true},
      {"Europe/Berlin", Utc(2038, 1, 15, 12, 0, 0), "2038-01-15T13:00:00+01:00", "CET", false},
      {"Europe/Berlin", Utc(2040, 3, 25, 0, 59, 59), "2040-03-25T01:59:59+01:00", "CET", false},
      {"Europe/Berlin", Utc(2040, 3, 25, 1, 0, 0), "2040-03-25T03:00:00+02:00", "CEST", true},
      {"Europe/Berlin", Utc(2105, 10, 28, 0, 30, 0), "2105-10-28T01:30:00+01:00", "CET", false},
      {"Europe/Berlin", Utc(2105, 10, 28, 1, 30, 0), "2105-10-28T02:30:00+01:00", "CET", false},
      {"Australia/Sydney", Utc(2099, 1, 4, 12, 0, 0), "2099-01-04T23:00:00+11:00", "AEDT", true},
      {"Australia/Sydney", Utc(2150, 7, 4, 12, 0, 0), "2150-07-04T22:00:00+10:00", "AEST", false},
      {"Australia/Sydney", Utc(2099, 4, 4, 15, 30, 0), "2099-04-05T02:30:00+11:00", "AEDT", true},
      {"Australia/Sydney", Utc(2099, 4, 4, 16, 30, 0), "2099-04-05T02:30:00+10:00", "AEST", false},
      {"America/Santiago", Utc(2050, 1, 10, 12, 0, 0), "2050-01-10T09:00:00-03:00", "-03", true},
      {"America/Santiago", Utc(2201, 7, 10, 12, 0, 0), "2201-07-10T08:00:00-04:00", "-04", false},
      {"Asia/Kolkata", Utc(2200, 1, 4, 12, 0, 0), "2200-01-04T17:30:00+05:30", "IST", false},
      {"Australia/Adelaide", Utc(2101, 1, 4, 12, 0, 0), "2101-01-04T22:30:00+10:30", "ACDT", true},
      {"Australia/Adelaide", Utc(2101, 7, 4, 12, 0, 0), "2101-07-04T21:30:00+09:30", "ACST", false},
      {"America/Nuuk", Utc(2080, 3, 30, 0, 30, 0), "2080-03-29T22:30:00-02:00", "-02", false},
      {"America/Nuuk", Utc(2080, 7, 1, 12, 0, 0), "2080-07-01T11:00:00-01:00", "-01", true},
      {"Asia/Jerusalem", Utc(2060, 3, 26, 0, 30, 0), "2060-03-26T03:30:00+03:00", "IDT", true},
      {"Asia/Gaza", Utc(2090, 4, 20, 12, 0, 0), "2090-04-20T15:00:00+03:00", "EEST", true},
      {"Europe/Dublin", Utc(2120, 1, 4, 12, 0, 0), "2120-01-04T12:00:00+00:00", "GMT", true},
      {"Europe/Dublin", Utc(2120, 7, 4, 12, 0, 0), "2120-07-04T13:00:00+01:00", "IST", false},
      {"America/New_York", Utc(9999, 7, 4, 12, 0, 0), "9999-07-04T08:00:00-04:00", "EDT", true},
      {"America/New_York", Utc(9999, 12, 31, 23, 59, 59), "9999-12-31T18:59:59-05:00", "EST", false},
      {"Pacific/Auckland", Utc(5000, 1, 1, 0, 0, 0), "5000-01-01T13:00:00+13:00", "NZDT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.iso);
    const ZoneCivilTime t = LocalClock(c.zone).At(c.utc);
    EXPECT_EQ(IsoCivilTimeText(t), c.iso);
    EXPECT_EQ(t.abbreviation, c.abbreviation);
    EXPECT_EQ(t.daylightSaving, c.daylightSaving);
  }
}

TEST(LocalTime, ClosingRulesOfEveryForm) {
  // The day forms the files do not use today (Jn, n), transition hours to 167, and texts
  // that are no rule.
  const long long march1 = ZoneClockInstant(2024, 3, 1, 0, 0).time_since_epoch().count();
  struct Case {
    const char* rule;
    long long utc;
    int offset;  // s, -1: refused
  };
  const Case cases[] = {
      {"AAA-1BBB,J60,J300", march1 - 3601, 3600},  // J60 is 1 March, even in a leap year
      {"AAA-1BBB,J60,J300", march1 - 3600 + 7200, 7200},
      {"AAA-1BBB,59,300", march1 - 86400 + 3600 - 1, 3600},  // day 59 is 29 February in 2024
      {"AAA-1BBB,59,300", march1 - 86400 + 3600, 7200},
      {"<+03>-3<+04>,M3.1.0/167,M10.1.0/-167", march1 + 4 * 86400, 10800},
      {"<-0330>3:30", march1, -12600},
      {"", 0, -1},
      {"CET-1CEST", 0, -1},
      {"CET-1CEST,M3.5.0,M10.5.0/168", 0, -1},
      {"CET-1CEST,M13.5.0,M10.5.0", 0, -1},
      {"CET-25", 0, -1},
      {"<+03-3", 0, -1},
      {"CET-1CEST,M3.5.0,M10.5.0 ", 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::optional<ZoneRule> rule = ZoneRule::Parse(c.rule);
    ASSERT_EQ(rule.has_value(), c.offset != -1);
    if (rule) EXPECT_EQ(rule->At(c.utc).utcOffsetSeconds, c.offset);
  }
}

TEST(LocalTime, InstantsOfTheClassicZoneClock) {
  // Hour 5 of a clock 105 degrees west (Pacific daylight time) is 12:00 UTC; an eastern clock's
  // meridian is negative; hours past 23 run into the next day.
  EXPECT_EQ(ZoneClockInstant(1995, 7, 4, 5, 105), Utc(1995, 7, 4, 12));
  EXPECT_EQ(ZoneClockInstant(1995, 7, 4, 13, -15), Utc(1995, 7, 4, 12));
  EXPECT_EQ(ZoneClockInstant(1995, 1, 1, 3, -150), Utc(1994, 12, 31, 17));
  EXPECT_EQ(ZoneClockInstant(1995, 12, 31, 24, 0), Utc(1996, 1, 1, 0));
  EXPECT_EQ(Utc(1970, 1, 1, 0).time_since_epoch(), seconds(0));
  EXPECT_EQ(UtcJdToSysSeconds(2440587.5), Utc(1970, 1, 1, 0));
  EXPECT_EQ(UtcJdToSysSeconds(2449903.0), Utc(1995, 7, 4, 12));
  EXPECT_EQ(UtcJdToSysSeconds(2449903.0 + 0.4 / 86400), Utc(1995, 7, 4, 12));
  EXPECT_EQ(UtcJdToSysSeconds(2449903.0 + 0.6 / 86400), Utc(1995, 7, 4, 12, 0, 1));
#ifdef HELIOVEL_HAVE_TRUESKY
  // The same instants as the true sky's reckoning of the zone clock.
  for (const double meridian : {120.0, 105.0, 0.0, -15.0, -150.0, -165.0, 195.0}) {
    for (int hour = 0; hour < 24; hour += 5) {
      EXPECT_EQ(UtcJdToSysSeconds(ZoneClockToUtcJd(1995, 7, 4, hour, meridian)),
                ZoneClockInstant(1995, 7, 4, hour, meridian))
          << meridian << " " << hour;
    }
  }
#endif
}

}  // namespace
}  // namespace heliovel
