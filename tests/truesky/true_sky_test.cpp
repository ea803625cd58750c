// The true-sky figures: the zone clock to UTC, Delta T against observed values, the site on
// the WGS84 ellipsoid and its turn with the Earth, and the signs of the hourly changes.
// (Their agreement with an independent implementation is the astropy comparison here.)
#include "truesky/true_sky.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace heliovel {
namespace {

struct ZoneClockCase {
  const char* what;
  int year, month;
  double day, zoneHour, meridianDegWest;
  double expectedJd;
};

TEST(TrueSkyZoneClock, UtcJulianDateOfTheRowHour) {
  const ZoneClockCase cases[] = {
      {"J2000.0 on the Greenwich clock", 2000, 1, 1, 12, 0, 2451545.0},
      {"first row of 4 Jan 1995 at 120 W: 08:00 UTC", 1995, 1, 4, 0, 120, 2449721.5 + 8.0 / 24},
      {"noon of 4 Jul 1995 on summer time (105 W): 19:00 UTC", 1995, 7, 4, 12, 105, 2449902.5 + 19.0 / 24},
      {"250 W has the zone 255 W: 17:00 UTC the same date", 1995, 1, 4, 0, 255, 2449721.5 + 17.0 / 24},
      {"a late hour runs into the next UTC date", 1995, 1, 4, 23, 120, 2449722.5 + 7.0 / 24},
      {"29 February of a leap year", 2000, 2, 29, 0, 0, 2451603.5},
      {"day 32 of January is 1 February", 1995, 1, 32, 6, 120, 2449749.5 + 14.0 / 24},
      {"1850, before the Julian-date epoch of ERFA's tables", 1850, 3, 1, 18, 15, 2396817.5 + 19.0 / 24},
  };
  for (const ZoneClockCase& c : cases) {
    EXPECT_NEAR(ZoneClockToUtcJd(c.year, c.month, c.day, c.zoneHour, c.meridianDegWest), c.expectedJd, 1e-9) << c.what;
  }
  EXPECT_TRUE(std::isnan(ZoneClockToUtcJd(1995, 13, 1, 0, 120))) << "month 13";
  EXPECT_TRUE(std::isnan(ZoneClockToUtcJd(1995, 0, 1, 0, 120))) << "month 0";
}

// Observed Delta T (TT - UT1, s). 1962-2020: 32.184 s + (TAI - UTC) - (UT1 - UTC) from the IERS
// EOP C04 series and the leap-second table, at the start of the year. 1800-1950: the values of
// Morrison and Stephenson's historical table. The allowance says how good the model is there.
struct DeltaTCase {
  double year;
  double observedSeconds;
  double allowanceSeconds;
};

TEST(TrueSkyDeltaT, FollowsTheObservedValues) {
  const DeltaTCase cases[] = {
      {1800, 13.7, 1},
      {1850, 7.1, 1},
      {1900, -2.7, 1},
      {1950, 29.1, 1},
      {1962.5, 34.243, 1},
      {1970, 40.181, 1},
      {1975, 45.477, 1},
      {1980, 50.540, 1},
      {1985, 54.342, 1},
      {1990, 56.855, 1},
      {1995, 60.786, 1},
      {2000, 63.829, 1},
      {2005, 64.688, 1},
      {2010, 66.070, 1},
      // The branch from 2005 on was fitted as a forecast and runs ahead of the Earth since.
      {2015, 67.644, 2},
      {2020, 69.361, 3},
  };
  for (const DeltaTCase& c : cases) {
    EXPECT_NEAR(DeltaTSeconds(c.year), c.observedSeconds, c.allowanceSeconds) << c.year;
  }
}

TEST(TrueSkyDeltaT, NoStepWhereOneExpressionHandsOverToTheNext) {
  // A wrong coefficient shows as a step of seconds or more at an end of its branch.
  for (double y : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0, 2005.0,
                   2050.0, 2150.0}) {
    EXPECT_NEAR(DeltaTSeconds(y), DeltaTSeconds(y - 1e-9), 0.3) << y;
  }
}

TEST(TrueSkyTimes, TtAndTdbFollowUt1) {
  const double utc = ZoneClockToUtcJd(1995, 1, 4, 0, 120);
  const TrueSkyTimes t = TrueSkyTimesOfUtc(utc, 0);
  EXPECT_EQ(t.ut1Jd1 + t.ut1Jd2, utc);
  const double ttMinusUt1 = ((t.ttJd1 - t.ut1Jd1) + (t.ttJd2 - t.ut1Jd2)) * 86400;
  EXPECT_NEAR(ttMinusUt1, DeltaTSeconds(1995.0), 0.01);
  // TDB - TT stays within 1.7 ms.
  const double tdbMinusTt = ((t.tdbJd1 - t.ttJd1) + (t.tdbJd2 - t.ttJd2)) * 86400;
  EXPECT_LT(std::fabs(tdbMinusTt), 0.0017);
  EXPECT_NE(tdbMinusTt, 0);
}

double NormKm(const TrueSkyVectorKm& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(TrueSkyObserver, OnTheWgs84EllipsoidWithInternationalFeet) {
  const TrueSkyTimes t = TrueSkyTimesOfUtc(2451545.0, 0);
  // WGS84: a = 6378.137 km, b = a (1 - 1/298.257223563) = 6356.752314245 km.
  EXPECT_NEAR(NormKm(TrueSkyObserverKm({0, 124, 0}, t)), 6378.137, 1e-6);
  EXPECT_NEAR(NormKm(TrueSkyObserverKm({90, 124, 0}, t)), 6356.752314245, 1e-6);
  // 10000 ft are 3.048 km, not the 3.157 km of 3168 feet to the kilometre.
  EXPECT_NEAR(NormKm(TrueSkyObserverKm({0, 124, 10000}, t)), 6378.137 + 3.048, 1e-6);
}

TEST(TrueSkyObserver, WestLongitudeTurnsWithTheEarth) {
  // At UT1 = JD 2451545.0 the Earth rotation angle is 280.46061837504 degrees; a site at
  // 124 W then lies at 280.4606 - 124 degrees of right ascension (GCRS, to about 1 arcsecond;
  // nutation tilts the equator by a few arcseconds, 0.3 km at the Earth's surface).
  const TrueSkyVectorKm p = TrueSkyObserverKm({0, 124, 0}, TrueSkyTimesOfUtc(2451545.0, 0));
  const double rightAscensionDeg = std::atan2(p.y, p.x) * 180 / std::numbers::pi;
  EXPECT_NEAR(rightAscensionDeg, 280.46061837504 - 124, 1e-4);
  EXPECT_NEAR(p.z, 0, 0.3);
}

TEST(TrueSkyHourChange, PositiveWhileTheDistanceGrows) {
  // Perihelion falls on 4 January 1995: three months later the distance grows by about
  // e v = 1.8 thousand km/h, three months before it (October 1994) it shrinks as fast.
  const TrueSkySite sites[] = {{46, 124, 0}, {10, 250, 0}, {60, 10, 1000}};
  const double april = ZoneClockToUtcJd(1995, 4, 4, 0, 120);
  const double october = ZoneClockToUtcJd(1994, 10, 4, 0, 120);
  for (const TrueSkySite& site : sites) {
    const TrueSkyChange a = TrueSkyHourChange(site, april, 0);
    const TrueSkyChange o = TrueSkyHourChange(site, october, 0);
    EXPECT_GT(a.geocentricKmh, 1600);
    EXPECT_LT(a.geocentricKmh, 1900);
    EXPECT_LT(o.geocentricKmh, -1600);
    EXPECT_GT(o.geocentricKmh, -1900);
    // The site does not enter the geocentric figure.
    EXPECT_EQ(a.geocentricKmh, TrueSkyHourChange(sites[0], april, 0).geocentricKmh);
  }
}

TEST(TrueSkyHourChange, TheSiteApproachesTheSunInTheMorning) {
  // At the equinox the site at 46 N turns on a circle of 4438 km radius: in the hour around
  // 6 h local solar time the distance shrinks by up to 2 x 4438 x sin 7.5 deg = 1159 km more
  // than the geocentric one, around 18 h it grows as much. At 124 W the zone clock (120 W)
  // runs 16 minutes ahead of local mean time, and in March the Sun 7 minutes behind that: the
  // clock hour 06:00-07:00 is centred near 06:07 of local solar time.
  const TrueSkySite site{46, 124, 0};
  double lowest = 0, highest = 0;
  int lowestHour = -1, highestHour = -1;
  for (int hour = 0; hour < 24; ++hour) {
    const TrueSkyChange c = TrueSkyHourChange(site, ZoneClockToUtcJd(1995, 3, 21, hour, 120), 0);
    const double rotation = c.topocentricKmh - c.geocentricKmh;
    if (rotation < lowest) lowest = rotation, lowestHour = hour;
    if (rotation > highest) highest = rotation, highestHour = hour;
  }
  EXPECT_EQ(lowestHour, 6);    // 06:00-07:00 on the clock
  EXPECT_EQ(highestHour, 18);  // 18:00-19:00
  EXPECT_GT(lowest, -1160);
  EXPECT_LT(lowest, -1140);
  EXPECT_GT(highest, 1140);
  EXPECT_LT(highest, 1160);
}

}  // namespace
}  // namespace heliovel
