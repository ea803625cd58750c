#include "truesky/sky_track.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

namespace heliovel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kKmPerAu = ERFA_DAU / 1000;
// The blocks (days) and their nodes; sky_track.h says why these hold.
constexpr double kSunSpanDays = 16;
constexpr int kSunNodes = 20;
constexpr double kPoleSpanDays = 32;
constexpr int kPoleNodes = 16;
constexpr double kMoonSpanDays = 8;
constexpr int kMoonNodes = 16;

// SampleSun: at TT jd1 + jd2, the Sun from the Earth's centre (km, GCRS) and TDB - TT (s), as
// TrueSkyInstantAt computes them.
void SampleSun(double jd1, double jd2, double* values) {
  const double tdbMinusTt = eraDtdb(jd1, jd2, 0.0, 0.0, 0.0, 0.0);
  double heliocentric[2][3];
  double barycentric[2][3];
  eraEpv00(jd1, jd2 + tdbMinusTt / ERFA_DAYSEC, heliocentric, barycentric);
  for (int i = 0; i < 3; ++i) values[i] = -heliocentric[0][i] * kKmPerAu;
  values[3] = tdbMinusTt;
}

// SamplePole: at TT jd1 + jd2, the CIP's X, Y and the CIO locator s (radians), as eraC2t06a
// computes them.
void SamplePole(double jd1, double jd2, double* values) { eraXys06a(jd1, jd2, &values[0], &values[1], &values[2]); }

// SampleMoon: at TT jd1 + jd2, the Moon from the Earth's centre (km, GCRS), eraMoon98's.
void SampleMoon(double jd1, double jd2, double* values) {
  double moon[2][3];
  eraMoon98(jd1, jd2, moon);
  for (int i = 0; i < 3; ++i) values[i] = moon[0][i] * kKmPerAu;
}

// The blocks fitted so far, for every track of the process: a thousand blocks of each kind
// (some decades; under a megabyte each) spare a run of days the blocks of the run before.
constexpr std::size_t kStoredBlocks = 1024;
ChebyshevStore& Stored(int kind) {
  static ChebyshevStore stores[3] = {ChebyshevStore(kStoredBlocks), ChebyshevStore(kStoredBlocks),
                                     ChebyshevStore(kStoredBlocks)};
  return stores[kind];
}

}  // namespace

TrueSkyTrack::TrueSkyTrack(TrueSkyBodies bodies)
    : bodies_(bodies),
      sun_(4, kSunSpanDays, kSunNodes, ERFA_DJ00, SampleSun, Stored(0)),
      pole_(3, kPoleSpanDays, kPoleNodes, ERFA_DJ00, SamplePole, Stored(1)),
      moon_(3, kMoonSpanDays, kMoonNodes, ERFA_DJ00, SampleMoon, Stored(2)) {}

TrueSkyInstant TrueSkyTrack::InstantAt(double utcJd1, double utcJd2) {
  TrueSkyInstant s{};
  const TrueSkyTimes tt = TrueSkyTimesOfUtc(utcJd1, utcJd2, 0.0);
  double sun[4];
  sun_.Values(tt.ttJd1, tt.ttJd2, sun);
  s.times = TrueSkyTimesOfUtc(utcJd1, utcJd2, sun[3]);
  s.sunKm = {sun[0], sun[1], sun[2]};
  double pole[3];
  pole_.Values(tt.ttJd1, tt.ttJd2, pole);
  double toIntermediate[3][3];
  eraC2ixys(pole[0], pole[1], pole[2], toIntermediate);
  double polarMotion[3][3];
  eraPom00(0.0, 0.0, eraSp00(s.times.ttJd1, s.times.ttJd2), polarMotion);
  eraC2tcio(toIntermediate, eraEra00(s.times.ut1Jd1, s.times.ut1Jd2), polarMotion, s.celestialToTerrestrial);
  s.moonKm = {kNaN, kNaN, kNaN};
  if (bodies_ == TrueSkyBodies::kSunAndMoon) {
    double moon[3];
    moon_.Values(tt.ttJd1, tt.ttJd2, moon);
    s.moonKm = {moon[0], moon[1], moon[2]};
  }
  return s;
}

}  // namespace heliovel
