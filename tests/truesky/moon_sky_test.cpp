// The true-sky Moon figures: the Moon's distance and its turn at a known perigee, the Moon-Sun
// distance at a total solar eclipse, what depends on the site and what does not, and the day's
// summary. (Their agreement with ephem and astropy: moon_with_ephem_and_astropy.py.)
#include "truesky/moon_sky.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "truesky/true_sky.h"

namespace heliovel {
namespace {

constexpr double kHour = 1.0 / 24;
// 2016-11-14 0h UTC: the Moon's closest perigee since 1948, 356,509 km at about 11:23 UTC.
constexpr double kPerigeeDay = 2457706.5;

TEST(MoonSky, DistanceAndItsTurnAtAKnownPerigee) {
  const TrueSkySite site{46, 124, 0};
  const TrueSkyInstant at = TrueSkyInstantAt(kPerigeeDay, (11 + 23.0 / 60) * kHour, TrueSkyBodies::kSunAndMoon);
  // eraMoon98 is within about 30 km of the Moon's true distance.
  EXPECT_NEAR(MoonSkyDistancesAt(site, at).geocentricKm, 356509, 40);
  EXPECT_LT(MoonSkyHourChange(site, kPerigeeDay, 9 * kHour).geocentricKmh, -5);
  EXPECT_GT(MoonSkyHourChange(site, kPerigeeDay, 13 * kHour).geocentricKmh, 5);
}

TEST(MoonSky, MoonSunDistanceAtATotalSolarEclipse) {
  // 2017-08-21 18:25 UTC, greatest eclipse: the Moon lies within half a degree of the line
  // from the Earth's centre to the Sun, so the Moon-Sun distance is the difference of the two.
  const TrueSkySite site{36.97, 87.67, 500};  // near the point of greatest eclipse
  const TrueSkyInstant at = TrueSkyInstantAt(2457986.5, (18 + 25.0 / 60) * kHour, TrueSkyBodies::kSunAndMoon);
  const MoonSkyDistances moon = MoonSkyDistancesAt(site, at);
  const TrueSkyDistances sun = TrueSkyDistancesAt(site, at);
  EXPECT_NEAR(moon.moonSunKm, sun.geocentricKm - moon.geocentricKm, 50);
  // The Sun and the Moon stood 64 degrees high there: the observer is nearer to the Moon than
  // the Earth's centre by about 6370 km x sin 64 deg.
  EXPECT_NEAR(moon.geocentricKm - moon.topocentricKm, 6370 * std::sin(64 * std::numbers::pi / 180), 40);
}

TEST(MoonSky, OnlyTheTopocentricFigureDependsOnTheSite) {
  const TrueSkySite sites[] = {{46, 124, 0}, {-33.87, -151.21, 190}, {52.52, -13.40, 112}, {0, 180, 0}};
  const TrueSkyHour hour = TrueSkyHourAt(2461041.5, 0.3, TrueSkyBodies::kSunAndMoon);
  const MoonSkyChange first = MoonSkyHourChange(sites[0], hour);
  for (const TrueSkySite& site : sites) {
    const MoonSkyChange c = MoonSkyHourChange(site, hour);
    EXPECT_EQ(c.geocentricKmh, first.geocentricKmh);
    EXPECT_EQ(c.moonSunKmh, first.moonSunKmh);
    // The shared hour and the hour computed for one site give the same bits.
    const MoonSkyChange alone = MoonSkyHourChange(site, 2461041.5, 0.3);
    EXPECT_EQ(c.topocentricKmh, alone.topocentricKmh);
    EXPECT_EQ(c.geocentricKmh, alone.geocentricKmh);
    EXPECT_EQ(c.moonSunKmh, alone.moonSunKmh);
  }
}

TEST(MoonSky, TheEarthsTurnCarriesTheObserverOnlyAwayFromThePole) {
  // Over a day the equator turns the observer at 1674 km/h to and from the Moon; at the pole
  // only the Moon's own motion across the sky (half a degree an hour) changes the difference.
  double equatorLowest = 0, equatorHighest = 0, poleLargest = 0;
  for (int h = 0; h < 24; ++h) {
    const TrueSkyHour hour = TrueSkyHourAt(2461041.5, h * kHour, TrueSkyBodies::kSunAndMoon);
    const MoonSkyChange equator = MoonSkyHourChange({0, 180, 0}, hour);
    const MoonSkyChange pole = MoonSkyHourChange({90, 0, 0}, hour);
    equatorLowest = std::min(equatorLowest, equator.topocentricKmh - equator.geocentricKmh);
    equatorHighest = std::max(equatorHighest, equator.topocentricKmh - equator.geocentricKmh);
    poleLargest = std::max(poleLargest, std::fabs(pole.topocentricKmh - pole.geocentricKmh));
  }
  EXPECT_LT(equatorLowest, -1000);
  EXPECT_GT(equatorHighest, 1000);
  EXPECT_GT(equatorLowest, -1700);
  EXPECT_LT(equatorHighest, 1700);
  EXPECT_LT(poleLargest, 70);
}

TEST(MoonSky, AnInstantWithoutTheMoonGivesNaN) {
  const MoonSkyChange c = MoonSkyHourChange({46, 124, 0}, TrueSkyHourAt(2461041.5, 0.3));
  EXPECT_TRUE(std::isnan(c.topocentricKmh) && std::isnan(c.geocentricKmh) && std::isnan(c.moonSunKmh));
}

}  // namespace
}  // namespace heliovel
