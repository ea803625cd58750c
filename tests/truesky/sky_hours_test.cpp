// The fast path of the printed rows (TrueSkyHours over a TrueSkyTrack's fits) against the
// direct computation (TrueSkyHourAt: eraEpv00, eraDtdb, eraC2t06a and eraMoon98 at both ends of
// every hour): every printed true-sky and Moon change within 0.002 km/h, hour by hour over a
// year at a western, a southern and an eastern site, and over a few days of far centuries;
// the rates at an instant from the fitted motion likewise against TrueSkyMotionAt; each
// instant computed once; the same bits whatever was asked before.
#include "truesky/sky_hours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>
#include <vector>

#include "truesky/chebyshev.h"
#include "truesky/moon_sky.h"
#include "truesky/sky_rate.h"
#include "truesky/true_sky.h"

namespace heliovel {
namespace {

constexpr double kBoundKmh = 0.002;
const TrueSkySite kSites[] = {{46, 124, 0}, {-33.87, -151.21, 190}, {35.68, -139.69, 131}};

// The five printed changes of an hour at a site: the Sun's topocentric and geocentric, the
// Moon's topocentric, geocentric and Moon-Sun.
std::vector<double> Printed(const TrueSkySite& site, const TrueSkyHour& hour) {
  const TrueSkyChange sun = TrueSkyHourChange(site, hour);
  const MoonSkyChange moon = MoonSkyHourChange(site, hour);
  return {sun.topocentricKmh, sun.geocentricKmh, moon.topocentricKmh, moon.geocentricKmh, moon.moonSunKmh};
}

// LargestDifferenceKmh: the largest difference of a printed change between the two paths over
// `hours` hours from the UTC date jd1 (a 0h), at every site; 1e9 should a figure be NaN.
double LargestDifferenceKmh(double jd1, int hours) {
  TrueSkyHours fast(TrueSkyBodies::kSunAndMoon);
  double largest = 0;
  for (int h = 0; h < hours; ++h) {
    const TrueSkyHour direct = TrueSkyHourAt(jd1, h / 24.0, TrueSkyBodies::kSunAndMoon);
    const TrueSkyHour fitted = fast.HourAt(jd1 + h / 24.0);
    for (const TrueSkySite& site : kSites) {
      const std::vector<double> want = Printed(site, direct);
      const std::vector<double> got = Printed(site, fitted);
      for (std::size_t i = 0; i < want.size(); ++i) {
        const double d = std::fabs(got[i] - want[i]);
        largest = std::isnan(d) ? 1e9 : std::max(largest, d);
      }
    }
  }
  return largest;
}

TEST(TrueSkyTrack, EveryPrintedChangeOfAYearWithinTheBoundOfTheDirectPath) {
  const double largest = LargestDifferenceKmh(2449718.5, 365 * 24);  // 1995
  std::cout << "largest difference over 1995: " << largest << " km/h\n";
  EXPECT_LE(largest, kBoundKmh);
}

// LargestRateDifferenceKmh: the same for the rates at each whole hour (sky_rate.h): the fitted
// motion against TrueSkyMotionAt.
double LargestRateDifferenceKmh(double jd1, int hours) {
  TrueSkyHours fast(TrueSkyBodies::kSunAndMoon);
  double largest = 0;
  for (int h = 0; h < hours; ++h) {
    const TrueSkyMotion direct = TrueSkyMotionAt(jd1, h / 24.0, TrueSkyBodies::kSunAndMoon);
    const TrueSkyMotion fitted = fast.MotionAt(jd1 + h / 24.0);
    for (const TrueSkySite& site : kSites) {
      const TrueSkyChange a = TrueSkyRateAt(site, direct), b = TrueSkyRateAt(site, fitted);
      const MoonSkyChange c = MoonSkyRateAt(site, direct), d = MoonSkyRateAt(site, fitted);
      for (double e :
           {a.topocentricKmh - b.topocentricKmh, a.geocentricKmh - b.geocentricKmh, c.topocentricKmh - d.topocentricKmh,
            c.geocentricKmh - d.geocentricKmh, c.moonSunKmh - d.moonSunKmh}) {
        largest = std::isnan(e) ? 1e9 : std::max(largest, std::fabs(e));
      }
    }
  }
  return largest;
}

TEST(TrueSkyTrack, EveryRateOfAYearWithinTheBoundOfTheDirectPath) {
  const double largest = LargestRateDifferenceKmh(2449718.5, 365 * 24);  // 1995
  std::cout << "largest rate difference over 1995: " << largest << " km/h\n";
  EXPECT_LE(largest, kBoundKmh);
}

TEST(TrueSkyTrack, FarCenturiesWithinTheBound) {
  // Four days from 0h UTC of 1 January of the years 1, 1000, 1800, 2200, 3000 and 9999.
  for (double jd1 : {1721423.5, 2086307.5, 2378496.5, 2524593.5, 2816787.5, 5373119.5}) {
    EXPECT_LE(LargestDifferenceKmh(jd1, 4 * 24), kBoundKmh) << "from JD " << jd1;
    EXPECT_LE(LargestRateDifferenceKmh(jd1, 4 * 24), kBoundKmh) << "rates from JD " << jd1;
  }
}

TEST(TrueSkyHours, EachInstantOnceAndTheSameBitsInAnyOrder) {
  const double jd1 = 2461041.5;  // 2026-01-01
  const int hours = 72;
  TrueSkyHours forward(TrueSkyBodies::kSunAndMoon);
  std::vector<TrueSkyHour> ahead;
  for (int h = 0; h < hours; ++h) ahead.push_back(forward.HourAt(jd1 + h / 24.0));
  // The end of each hour is the next hour's start: one instant more than hours.
  EXPECT_EQ(forward.InstantCount(), static_cast<std::size_t>(hours + 1));
  TrueSkyHours backward(TrueSkyBodies::kSunAndMoon);
  // Keeping three instants at the most, it forgets and computes again, to the same bits.
  TrueSkyHours forgetful(TrueSkyBodies::kSunAndMoon, 3);
  for (int h = hours - 1; h >= 0; --h) {
    const TrueSkyHour back = backward.HourAt(jd1 + h / 24.0);
    const TrueSkyHour again = forgetful.HourAt(jd1 + (h % 5) / 24.0);
    EXPECT_EQ(std::memcmp(&again, &ahead[h % 5], sizeof again), 0) << "hour " << h % 5;
    TrueSkyHours alone(TrueSkyBodies::kSunAndMoon);
    const TrueSkyHour single = alone.HourAt(jd1 + h / 24.0);
    EXPECT_EQ(std::memcmp(&back, &ahead[h], sizeof back), 0) << "hour " << h;
    EXPECT_EQ(std::memcmp(&single, &ahead[h], sizeof single), 0) << "hour " << h;
    if (h + 1 < hours) {
      EXPECT_EQ(std::memcmp(&ahead[h].end, &ahead[h + 1].start, sizeof ahead[h].end), 0) << "hour " << h;
    }
  }
}

TEST(TrueSkyHours, NoSkyForATimeThatIsNotANumber) {
  TrueSkyHours hours(TrueSkyBodies::kSunAndMoon);
  const TrueSkyHour none = hours.HourAt(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(none.start.sunKm.x));
  EXPECT_TRUE(std::isnan(none.end.moonKm.z));
  EXPECT_TRUE(std::isnan(none.start.celestialToTerrestrial[0][0]));
  EXPECT_TRUE(std::isnan(TrueSkyHourChange({46, 124, 0}, none).topocentricKmh));
  const TrueSkyMotion still = hours.MotionAt(std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(still.sunKmh.x));
  EXPECT_TRUE(std::isnan(still.moonKmh.y));
  EXPECT_TRUE(std::isnan(MoonSkyRateAt({46, 124, 0}, still).topocentricKmh));
}

TEST(TrueSkyHours, TheSunAloneLeavesTheMoonUnknown) {
  TrueSkyHours hours;
  const TrueSkyHour h = hours.HourAt(2461041.5);
  EXPECT_TRUE(std::isfinite(h.start.sunKm.x));
  EXPECT_TRUE(std::isnan(h.start.moonKm.x));
}

// A polynomial of degree under the node count is its own interpolant, in a block and across
// blocks whatever the order asked.
TEST(ChebyshevBlocks, APolynomialIsFittedExactly) {
  static ChebyshevStore store(4);
  ChebyshevBlocks blocks(
      2, 8, 6, 2451545.0,
      [](double jd1, double jd2, double* v) {
        const double t = (jd1 - 2451545.0) + jd2;
        v[0] = 3 - 2 * t + 0.5 * t * t * t;
        v[1] = t * t * t * t * t / 1000;
      },
      store);
  for (double days : {-20.0, 7.99, 0.0, 3.25, 16.5, -0.001, 40.0}) {
    double v[2];
    blocks.Values(2451545.0, days, v);
    EXPECT_NEAR(v[0], 3 - 2 * days + 0.5 * days * days * days, 1e-10 * (1 + std::fabs(v[0]))) << days;
    EXPECT_NEAR(v[1], days * days * days * days * days / 1000, 1e-10 * (1 + std::fabs(v[1]))) << days;
  }
  // And so is its derivative.
  for (double days : {-3.5, 0.25, 9.0}) {
    double perDay[2];
    blocks.PerDay(2451545.0, days, perDay, 2);
    EXPECT_NEAR(perDay[0], -2 + 1.5 * days * days, 1e-9 * (1 + std::fabs(perDay[0]))) << days;
    EXPECT_NEAR(perDay[1], days * days * days * days / 200, 1e-9 * (1 + std::fabs(perDay[1]))) << days;
  }
  double v[2];
  blocks.Values(2451545.0, std::numeric_limits<double>::infinity(), v);
  EXPECT_TRUE(std::isnan(v[0]) && std::isnan(v[1]));
  blocks.PerDay(2451545.0, std::numeric_limits<double>::quiet_NaN(), v, 2);
  EXPECT_TRUE(std::isnan(v[0]) && std::isnan(v[1]));
}

}  // namespace
}  // namespace heliovel
