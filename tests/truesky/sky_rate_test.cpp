// The rates at an instant (sky_rate.h) and the Moon's echo (moon_echo.h): each rate is the
// derivative of the distance the hourly figures difference, the hourly change is the rate
// averaged over its hour, and the echo's path and shift are the topocentric rates doubled or
// summed, shifted as --freq shifts. astropy's velocities check the same rates from outside
// (rate_with_astropy.py).
#include "truesky/sky_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "truesky/doppler_shift.h"
#include "truesky/moon_echo.h"
#include "truesky/moon_sky.h"
#include "truesky/true_sky.h"

namespace heliovel {
namespace {

// West, south-east, east, north, the south pole high up.
const TrueSkySite kSites[] = {
    {46, 124, 0}, {-33.87, -151.21, 190}, {35.68, -139.69, 131}, {64.13, 21.9, 50}, {-90, 45, 9000}};
// UTC instants (jd1, jd2): 1995-07-04 19h, 2016-11-14 10h (a close perigee), 2026-01-01 07:12.
const double kInstants[][2] = {{2449902.5, 19.0 / 24}, {2457706.5, 10.0 / 24}, {2461041.5, 0.3}};

// The five distances (km) of the direct path at utcJd1 + utcJd2: the Sun's topocentric and
// geocentric, the Moon's topocentric, geocentric and Moon-Sun.
std::vector<double> Distances(const TrueSkySite& site, double utcJd1, double utcJd2) {
  const TrueSkyInstant at = TrueSkyInstantAt(utcJd1, utcJd2, TrueSkyBodies::kSunAndMoon);
  const TrueSkyDistances sun = TrueSkyDistancesAt(site, at);
  const MoonSkyDistances moon = MoonSkyDistancesAt(site, at);
  return {sun.topocentricKm, sun.geocentricKm, moon.topocentricKm, moon.geocentricKm, moon.moonSunKm};
}

std::vector<double> Rates(const TrueSkySite& site, double utcJd1, double utcJd2) {
  const TrueSkyMotion motion = TrueSkyMotionAt(utcJd1, utcJd2, TrueSkyBodies::kSunAndMoon);
  const TrueSkyChange sun = TrueSkyRateAt(site, motion);
  const MoonSkyChange moon = MoonSkyRateAt(site, motion);
  return {sun.topocentricKmh, sun.geocentricKmh, moon.topocentricKmh, moon.geocentricKmh, moon.moonSunKmh};
}

TEST(TrueSkyRate, EachRateIsTheDerivativeOfItsDistance) {
  // A fourth-order central difference 5 minutes a step: under 1e-4 km/h off the derivative.
  const double h = 5.0 / 1440;
  for (const TrueSkySite& site : kSites) {
    for (const auto& at : kInstants) {
      const std::vector<double> rates = Rates(site, at[0], at[1]);
      const std::vector<double> m2 = Distances(site, at[0], at[1] - 2 * h);
      const std::vector<double> m1 = Distances(site, at[0], at[1] - h);
      const std::vector<double> p1 = Distances(site, at[0], at[1] + h);
      const std::vector<double> p2 = Distances(site, at[0], at[1] + 2 * h);
      for (std::size_t i = 0; i < rates.size(); ++i) {
        const double derivative = (8 * (p1[i] - m1[i]) - (p2[i] - m2[i])) / (12 * h * 24);
        EXPECT_NEAR(rates[i], derivative, 1e-3)
            << "figure " << i << " at site " << site.latitudeDeg << "," << site.longitudeDegWest << " JD " << at[0];
      }
    }
  }
}

TEST(TrueSkyRate, TheHourlyChangeIsTheRateAveragedOverTheHour) {
  // Simpson's rule over the hour: off by under 0.003 km for the site's turn.
  for (const TrueSkySite& site : kSites) {
    for (const auto& at : kInstants) {
      const TrueSkyHour hour = TrueSkyHourAt(at[0], at[1], TrueSkyBodies::kSunAndMoon);
      const TrueSkyChange sun = TrueSkyHourChange(site, hour);
      const MoonSkyChange moon = MoonSkyHourChange(site, hour);
      const std::vector<double> changes = {sun.topocentricKmh, sun.geocentricKmh, moon.topocentricKmh,
                                           moon.geocentricKmh, moon.moonSunKmh};
      const std::vector<double> r0 = Rates(site, at[0], at[1]);
      const std::vector<double> r1 = Rates(site, at[0], at[1] + 1.0 / 48);
      const std::vector<double> r2 = Rates(site, at[0], at[1] + 1.0 / 24);
      for (std::size_t i = 0; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i], (r0[i] + 4 * r1[i] + r2[i]) / 6, 0.01) << "figure " << i << " JD " << at[0];
      }
    }
  }
}

TEST(TrueSkyRate, TheSiteTurnsWithTheEarth) {
  const TrueSkyMotion motion = TrueSkyMotionAt(2461041.5, 0.3);
  // At the equator the site moves at 2 pi a (6378.137 km) a sidereal day, about 1674 km/h;
  // at the pole it stands still, and its place is the one the hourly figures use.
  const TrueSkySiteMotion equator = TrueSkySiteMotionAt({0, 0, 0}, motion);
  const TrueSkyVectorKm v = equator.kmh;
  EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 2 * M_PI * 6378.137 / 23.9344696, 0.01);
  const TrueSkyVectorKm pole = TrueSkySiteMotionAt({90, 0, 0}, motion).kmh;
  EXPECT_LT(std::sqrt(pole.x * pole.x + pole.y * pole.y + pole.z * pole.z), 1e-9);
  const TrueSkyVectorKm place = TrueSkyObserverKm({0, 0, 0}, TrueSkyInstantAt(2461041.5, 0.3));
  EXPECT_NEAR(equator.km.x, place.x, 1e-6);
  EXPECT_NEAR(equator.km.y, place.y, 1e-6);
  EXPECT_NEAR(equator.km.z, place.z, 1e-6);
}

TEST(TrueSkyRate, NoRateWithoutTheBodyOrThePlace) {
  const TrueSkyMotion sunAlone = TrueSkyMotionAt(2461041.5, 0.3);
  EXPECT_TRUE(std::isnan(MoonSkyRateAt({46, 124, 0}, sunAlone).geocentricKmh));
  EXPECT_TRUE(std::isfinite(TrueSkyRateAt({46, 124, 0}, sunAlone).topocentricKmh));
  const TrueSkyChange offTheEarth = TrueSkyRateAt({91, 124, 0}, sunAlone);
  EXPECT_TRUE(std::isnan(offTheEarth.topocentricKmh));
  EXPECT_TRUE(std::isfinite(offTheEarth.geocentricKmh));
  EXPECT_TRUE(std::isnan(TrueSkyRateAt({46, std::numeric_limits<double>::infinity(), 0}, sunAlone).topocentricKmh));
}

TEST(MoonEcho, ThePathIsTheTopocentricRatesAndShiftsAsTheFreqOptionDoes) {
  // 500 km/h away from the site: the echo's path grows at 1000 km/h, and at 144 MHz the shift
  // is -144e6 (1000 / 3600) / 299792.458 Hz.
  const MoonEchoFigures echo = MoonEchoOf(500, 144);
  EXPECT_EQ(echo.pathKmh, 1000);
  EXPECT_EQ(echo.shiftHz, DopplerShiftHz(144, 1000));
  EXPECT_NEAR(echo.shiftHz, -133.42563, 1e-5);
  const MoonEchoFigures path = MoonPathOf(-300, 120, 1296);
  EXPECT_EQ(path.pathKmh, -180);
  EXPECT_EQ(path.shiftHz, DopplerShiftHz(1296, -180));
  EXPECT_GT(path.shiftHz, 0);  // a shortening path raises the frequency

  const TrueSkyMotion motion = TrueSkyMotionAt(2457706.5, 10.0 / 24, TrueSkyBodies::kSunAndMoon);
  const TrueSkySite& west = kSites[0];
  const TrueSkySite& east = kSites[2];
  const double westKmh = MoonSkyRateAt(west, motion).topocentricKmh;
  const double eastKmh = MoonSkyRateAt(east, motion).topocentricKmh;
  EXPECT_EQ(MoonEchoAt(west, motion, 432).pathKmh, 2 * westKmh);
  EXPECT_EQ(MoonEchoAt(west, motion, 432).shiftHz, DopplerShiftHz(432, 2 * westKmh));
  EXPECT_EQ(MoonPathAt(west, east, motion, 432).pathKmh, westKmh + eastKmh);
  EXPECT_EQ(MoonPathAt(west, east, motion, 432).shiftHz, DopplerShiftHz(432, westKmh + eastKmh));
  // A site's path to itself is its own echo.
  EXPECT_EQ(MoonPathAt(east, east, motion, 432).shiftHz, MoonEchoAt(east, motion, 432).shiftHz);
}

}  // namespace
}  // namespace heliovel
