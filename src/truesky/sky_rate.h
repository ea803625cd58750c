#pragma once
// The true sky's distances changing at one instant: the rate (km/h) at which the Sun's and the
// Moon's distances from the site (topocentric) and from the Earth's centre (geocentric), and
// the Moon-Sun distance, grow at that instant, from positions and velocities, where the hourly
// changes (true_sky.h, moon_sky.h) are distances an hour apart.
//
// Conventions: those of true_sky.h and moon_sky.h (GCRS axes, geometric places, UT1 = UTC,
// polar motion 0, kilometres of ERFA's astronomical unit). A rate is the distance's derivative
// d|b - a|/dt = (b - a).(vb - va) / |b - a|, per hour of UTC: the series' days are of TDB or
// TT, which run at UTC's rate to within a few parts in 1e8 (Delta T's drift), 1e-4 km/h of
// these rates at most. The velocities:
//   - the Sun from the Earth's centre: minus eraEpv00's heliocentric Earth velocity at TDB
//     (the derivative of its series);
//   - the Moon: a fourth-order central difference of eraMoon98's places 15 minutes apart;
//     eraMoon98's own velocity leaves out the turning of the ecliptic of date that takes its
//     places to the GCRS axes (about 0.01 km/h across the line of sight, which the Moon-Sun
//     rate sees). The difference's truncation is under 1e-7 km/h (the Moon's fifth derivative
//     is under 400 km/day^5), its rounding under 1e-6 km/h near 2000 and 3e-4 km/h by the year
//     9999, where eraMoon98's time, Julian centuries in one double, is good to some 40 us;
//   - the site: eraPvtob, the Earth's rotation (omega x r, Earth rotation angle of UT1) of the
//     WGS84 place in the intermediate frame, then the celestial-to-intermediate matrix of
//     eraXys06a's X, Y, s transposed (the turning of that matrix, precession and nutation,
//     moves the site under 2e-4 km/h and is left out, as astropy's get_gcrs_posvel does).
// Each figure comes from a shared TrueSkyMotion, for many sites at one instant, or from a UTC
// instant alone. A motion is computed directly here (TrueSkyMotionAt, some 90 us) or from the
// fits of the printed rows (TrueSkyHours::MotionAt, sky_track.h: within 1e-5 km/h of it over
// 1995). The rates are held in the hourly changes' structs, so that a row can carry either.

#include "truesky/moon_sky.h"
#include "truesky/sky_instant.h"
#include "truesky/true_sky.h"

namespace heliovel {

// The site-independent state of the sky at one UTC instant: places (km) and velocities (km/h)
// on the GCRS axes from the Earth's centre, and the Earth's orientation.
struct TrueSkyMotion {
  TrueSkyTimes times;
  double celestialToIntermediate[3][3];  // eraC2ixys of eraXys06a's X, Y, s at TT
  double earthRotationAngle;             // eraEra00 at UT1 (radians)
  double tioLocator;                     // s' of eraSp00 at TT (radians)
  TrueSkyVectorKm sunKm, sunKmh;         // the Sun from the Earth's centre
  TrueSkyVectorKm moonKm, moonKmh;       // the Moon, all NaN when made for kSun
};

// The site's place (km) and velocity (km/h) on the GCRS axes, from the Earth's centre.
struct TrueSkySiteMotion {
  TrueSkyVectorKm km, kmh;
};

// TrueSkyMotionAt: the motion at the UTC instant utcJd1 + utcJd2 (days), the Moon's when bodies
// is kSunAndMoon.
TrueSkyMotion TrueSkyMotionAt(double utcJd1, double utcJd2, TrueSkyBodies bodies = TrueSkyBodies::kSun);

// TrueSkySiteMotionAt: the site's place and velocity at the motion's instant; all NaN for a
// latitude outside -90..90 or a value that is not finite.
TrueSkySiteMotion TrueSkySiteMotionAt(const TrueSkySite& site, const TrueSkyMotion& motion);

// TrueSkyRateAt: the rates (km/h) of the Sun-site and Sun-geocentre distances at the instant.
TrueSkyChange TrueSkyRateAt(const TrueSkySite& site, const TrueSkyMotion& motion);
TrueSkyChange TrueSkyRateAt(const TrueSkySite& site, double utcJd1, double utcJd2);

// MoonSkyRateAt: the rates (km/h) of the Moon-site, Moon-geocentre and Moon-Sun distances at
// the instant (all NaN from a motion made for kSun).
MoonSkyChange MoonSkyRateAt(const TrueSkySite& site, const TrueSkyMotion& motion);
MoonSkyChange MoonSkyRateAt(const TrueSkySite& site, double utcJd1, double utcJd2);

}  // namespace heliovel
