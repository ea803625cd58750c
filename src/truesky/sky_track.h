#pragma once
// The true sky at any instant, fast: the parts that change slowly are fitted a block of days at
// a time and the fits summed at each instant, so that an instant costs a small fraction of a
// direct TrueSkyInstantAt (whose eraEpv00, eraDtdb and eraC2t06a cost some 70 us).
//
// What is fitted, as functions of TT, by Chebyshev series through the Chebyshev nodes of fixed
// blocks of days counted from J2000.0 TT (so that an instant's bits depend on that instant
// alone, not on what was asked before it nor on where a run of days begins):
//   - the Sun's geocentric place (eraEpv00 at TDB) and TDB - TT (eraDtdb): 20 nodes every 16
//     days;
//   - the CIP's X, Y and the CIO locator s (eraXys06a, the IAU 2006/2000A precession-nutation
//     that is nearly all of eraC2t06a's cost): 16 nodes every 32 days;
//   - the Moon's geocentric place (eraMoon98): 16 nodes every 8 days.
// Exact at each instant: UT1 and TT, the Earth rotation angle (eraEra00), the TIO locator s'
// (eraSp00), and from them and the fitted X, Y, s the celestial-to-terrestrial matrix
// (eraC2ixys, eraPom00, eraC2tcio: what eraC2t06a does after its series).
//
// Why the printed figures hold: a fit is off by at most E somewhere in its block (most near
// its edges); an hourly change is the difference of two distances, each off by no more than
// the places are, so it is off by at most 2 E, even across the edge of a block. The largest
// E, measured every 15 minutes over a year: the Sun 1.9e-6 km, X and Y 2e-9 rad (1.3e-5 km
// at the Earth's surface), the Moon 4e-6 km; hence at most 4e-5 km/h, fifty times under the
// 0.002 km/h the printed figures may move. (16 nodes for the Sun had left E = 1.1e-4 km.) The
// series' terms are the same in every century, only their slow polynomial parts grow; far
// from J2000 ERFA's own time, Julian centuries in one double, is the coarser: about 40 us by
// the year 9999, 1e-3 km of the Sun's place, a jitter of the direct computation that the fits
// (sampled by the same ERFA) smooth rather than add to. Measured against the direct
// computation, hour by hour over 1995 at three sites, every change is within 7e-6 km/h; over
// days of the years 1 to 9999 within 1.3e-4 km/h (tests/unit/true_sky_track_test.cpp).

#include "truesky/chebyshev.h"
#include "truesky/sky_instant.h"
#include "truesky/sky_rate.h"

namespace heliovel {

class TrueSkyTrack {
 public:
  explicit TrueSkyTrack(TrueSkyBodies bodies = TrueSkyBodies::kSun);

  // InstantAt: the sky at the UTC instant utcJd1 + utcJd2 (days), as TrueSkyInstantAt gives
  // it within the fits' error (above); the Moon all NaN unless made for kSunAndMoon. The same
  // bits for the same arguments, whatever was asked before. All NaN for a time that is not
  // finite.
  TrueSkyInstant InstantAt(double utcJd1, double utcJd2);

  // MotionAt: the places and velocities at the UTC instant utcJd1 + utcJd2 (days), as
  // TrueSkyMotionAt gives them within the fits' error, for the rates at an instant: the Sun's
  // velocity fitted from eraEpv00's with its place, the Moon's the derivative of its place's
  // series (off by under 1e-4 km/h: n^2 E over the half block). The same bits for the same
  // arguments; all NaN for a time that is not finite.
  TrueSkyMotion MotionAt(double utcJd1, double utcJd2);

 private:
  TrueSkyBodies bodies_;
  ChebyshevBlocks sun_;   // the Sun's x, y, z (km), TDB - TT (s), its velocity (km/h)
  ChebyshevBlocks pole_;  // the CIP's X, Y and the CIO locator s (radians)
  ChebyshevBlocks moon_;  // the Moon's x, y, z (km)
};

}  // namespace heliovel
