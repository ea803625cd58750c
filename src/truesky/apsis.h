#pragma once
// The real apsides: the instants at which the Earth's centre is nearest to the Sun
// (perihelion) and farthest from it (aphelion), from the true sky's geocentric Sun distance
// (eraEpv00 at TDB, TrueSkySunGeocentricKm). The Moon pulls the Earth's centre about the
// Earth-Moon barycentre, so these fall up to two days from the barycentre's smooth apsides.

namespace heliovel {

enum class TrueSkyApsisKind { kPerihelion, kAphelion };

struct TrueSkyApsis {
  double utcJd1, utcJd2;  // the UTC instant, an ERFA two-part Julian date (days); utcJd1 is
                          // a date's 0h UTC
  double geocentricKm;    // the Sun-geocentre distance then (km)
  bool insideYear;        // false for a year that holds no apsis of the kind (below)
};

// FindTrueSkyApsis: the first apsis of the kind whose UTC instant lies in the Gregorian
// calendar year `year` (from its January 1 0h UTC to the next year's). Between two
// perihelia (or aphelia) lie 361 to 369 days, so now and then a year holds none; that year's
// answer is then the nearest one just outside it (which a neighbouring year may give too),
// with insideYear false. Found by a scan of
// the distance every day of the year (and a few days either side), then a golden-section
// search of the two days about the extreme day to under a second of UTC; the result is the
// series' own extreme, not rounded. Years 1 to 9999 are well defined (eraEpv00 is fitted to
// 1900-2100 and degrades slowly outside it); NaN times and distance for a year that eraCal2jd
// refuses (before -4799).
TrueSkyApsis FindTrueSkyApsis(int year, TrueSkyApsisKind kind);

}  // namespace heliovel
