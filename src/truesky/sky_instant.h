#pragma once
// The true sky at one instant, computed once and shared by every site: the times, the Earth's
// orientation (eraC2t06a, the costly part), the Sun's geocentric place (eraEpv00) and, when
// asked for, the Moon's (eraMoon98). Per-site figures then take the instant and add only the
// site's place, so that many sites at the same instant cost little more than one.
//
// Conventions: GCRS axes, origin the Earth's centre, kilometres of ERFA's astronomical unit
// (ERFA_DAU = 149597870.7 km). Places are geometric (no light time, no aberration); polar
// motion is 0; the time scales are those of sky_time.h (UT1 = UTC).

#include "truesky/sky_time.h"

namespace heliovel {

// A site as the program takes it: latitude in degrees (geodetic, north positive, -90 to 90),
// longitude in degrees west positive (124 is 124 W; an eastern site is negative, -151.21 for
// 151.21 E, and 208.79 names the same meridian; turned to ERFA's east-positive inside),
// elevation in feet above the WGS84 ellipsoid (international foot, 0.3048 m; may be negative).
struct TrueSkySite {
  double latitudeDeg;
  double longitudeDegWest;
  double elevationFeet;
};

// A position in km on the GCRS axes (origin the Earth's centre).
struct TrueSkyVectorKm {
  double x, y, z;
};

// Which bodies an instant places: the Moon costs an eraMoon98 more.
enum class TrueSkyBodies { kSun, kSunAndMoon };

// The site-independent sky at one UTC instant.
struct TrueSkyInstant {
  TrueSkyTimes times;
  double celestialToTerrestrial[3][3];  // eraC2t06a at (TT, UT1), polar motion 0
  TrueSkyVectorKm sunKm;                // the Sun from the Earth's centre: minus eraEpv00's
                                        // heliocentric Earth at TDB
  TrueSkyVectorKm moonKm;               // the Moon from the Earth's centre: eraMoon98 at TT;
                                        // all NaN when the instant was made for kSun
};

// The hour of a printed row: the instant and one hour (1/24 day added to utcJd2) later.
struct TrueSkyHour {
  TrueSkyInstant start;
  TrueSkyInstant end;
};

// TrueSkyInstantAt: the sky at the UTC instant utcJd1 + utcJd2 (days), with the Moon when
// bodies is kSunAndMoon.
TrueSkyInstant TrueSkyInstantAt(double utcJd1, double utcJd2, TrueSkyBodies bodies = TrueSkyBodies::kSun);

// TrueSkyHourAt: the sky at the UTC instant utcJd1 + utcJd2 (days) and at utcJd1 +
// (utcJd2 + 1/24), the hour over which every hourly change is taken.
TrueSkyHour TrueSkyHourAt(double utcJd1, double utcJd2, TrueSkyBodies bodies = TrueSkyBodies::kSun);

// TrueSkyObserverKm: the site's geocentric position (km, GCRS axes) at the instant: WGS84
// geodetic to terrestrial (eraGd2gc), then the instant's celestial-to-terrestrial matrix
// transposed. All NaN for a latitude outside -90..90 or a value that is not finite.
TrueSkyVectorKm TrueSkyObserverKm(const TrueSkySite& site, const TrueSkyInstant& instant);

// TrueSkyObserverKm: the same at the given times, computing the matrix for this call alone;
// the same bits as the form above with an instant of those times.
TrueSkyVectorKm TrueSkyObserverKm(const TrueSkySite& site, const TrueSkyTimes& times);

}  // namespace heliovel
