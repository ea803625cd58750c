#pragma once
// The true-sky Earth-Sun range: the real distance from the Sun to the observer and to the
// Earth's centre, and how much each grows over one hour, from ERFA's Earth ephemeris
// (eraEpv00) and its IAU 2006/2000A Earth orientation (eraC2t06a). No ephemeris of our own.
//
// Conventions: distances are geometric (the Sun's place at the instant itself: no light
// time, no aberration); UT1 is taken as UTC; TT = UTC + DeltaTSeconds; TDB = TT plus ERFA's
// periodic TDB-TT terms at the geocentre (eraDtdb); polar motion is 0. Kilometres use
// ERFA's astronomical unit (ERFA_DAU = 149597870.7 km), not the classic 149597870.
//
// Each figure comes in two forms with the same bits: from a shared TrueSkyInstant or
// TrueSkyHour (sky_instant.h), the way to compute many sites at the same instants, and from a
// UTC instant alone, which computes the instant for that one call.

#include "truesky/sky_instant.h"
#include "truesky/sky_time.h"

namespace heliovel {

// Growth of the Sun-observer (topocentric) and Sun-geocentre (geocentric) distances over one
// hour, in km per hour; positive while the distance grows.
struct TrueSkyChange {
  double topocentricKmh;
  double geocentricKmh;
};

// The two distances at one instant, in km.
struct TrueSkyDistances {
  double topocentricKm;
  double geocentricKm;
};

// TrueSkyDistancesAt: the Sun-observer and Sun-geocentre distances (km) at the instant.
TrueSkyDistances TrueSkyDistancesAt(const TrueSkySite& site, const TrueSkyInstant& instant);

// TrueSkyDistancesAt: the same at the UTC instant utcJd1 + utcJd2 (days).
TrueSkyDistances TrueSkyDistancesAt(const TrueSkySite& site, double utcJd1, double utcJd2);

// TrueSkyHourChange: the distances at the hour's end minus those at its start, in km, that is
// km/h over that hour.
TrueSkyChange TrueSkyHourChange(const TrueSkySite& site, const TrueSkyHour& hour);

// TrueSkyHourChange: the same over the hour from the UTC instant utcJd1 + utcJd2 (days).
TrueSkyChange TrueSkyHourChange(const TrueSkySite& site, double utcJd1, double utcJd2);

// TrueSkySunGeocentricKm: the Sun-geocentre distance (km) alone at the UTC instant utcJd1 +
// utcJd2 (days), without the Earth's orientation; the same bits as TrueSkyDistancesAt's
// geocentricKm.
double TrueSkySunGeocentricKm(double utcJd1, double utcJd2);

}  // namespace heliovel
