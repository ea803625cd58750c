// Real local time from the system's time zone database: offsets in summer and winter, zones
// off the whole hour, and the instants where the clocks go forward or back.
#include "sites/local_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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
