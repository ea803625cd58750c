#pragma once
// The true-sky Moon range: the distances from the observer and from the Earth's centre to the
// Moon and from the Moon to the Sun, and how much each grows over one hour. The Moon is
// ERFA's (eraMoon98, at TT), the Sun ERFA's (eraEpv00, at TDB), the observer as the Earth-Sun
// figures place it; no lunar theory of our own.
//
// Conventions: those of true_sky.h: geometric places (no light time, no aberration), UT1 =
// UTC, kilometres of ERFA's astronomical unit. The hour is the Earth-Sun figures' hour: from
// the instant to one hour later. eraMoon98 is within about 30 km of the Moon's true place
// 1950-2100 (6 km rms); its error changes slowly, so an hourly change is good to about 0.1 km/h.
// The figures come from a TrueSkyInstant or TrueSkyHour made with TrueSkyBodies::kSunAndMoon
// (all NaN from one without the Moon), or from a UTC instant alone.

#include "truesky/sky_instant.h"

namespace heliovel {

// The three distances at one instant, in km.
struct MoonSkyDistances {
  double topocentricKm;  // observer to Moon
  double geocentricKm;   // Earth's centre to Moon
  double moonSunKm;      // Moon to Sun: |Sun geocentric - Moon geocentric|
};

// Growth of the three distances over one hour, in km per hour; positive while the distance
// grows. Only topocentricKmh depends on the site.
struct MoonSkyChange {
  double topocentricKmh;
  double geocentricKmh;
  double moonSunKmh;
};

// MoonSkyDistancesAt: the three distances (km) at the instant.
MoonSkyDistances MoonSkyDistancesAt(const TrueSkySite& site, const TrueSkyInstant& instant);

// MoonSkyHourChange: the distances at the hour's end minus those at its start (km/h).
MoonSkyChange MoonSkyHourChange(const TrueSkySite& site, const TrueSkyHour& hour);

// MoonSkyHourChange: the same over the hour from the UTC instant utcJd1 + utcJd2 (days).
MoonSkyChange MoonSkyHourChange(const TrueSkySite& site, double utcJd1, double utcJd2);

}  // namespace heliovel
