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

// The Sun's functions: its place (km), TDB - TT (s), then its velocity (km/h), which only the
// rates ask for.
constexpr int kSunFunctions = 7;
constexpr int kSunPlaceFunctions = 4;

// SampleSun: at TT jd1 + jd2, the Sun from the Earth's centre (km, GCRS), TDB - TT (s) and the
// Sun's velocity (km/h), as TrueSkyInstantAt and TrueSkyMotionAt compute them.
void SampleSun(double jd1, double jd2, double* values) {
  const double tdbMinusTt = eraDtdb(jd1, jd2, 0.0, 0.0, 0.0, 0.0);
  double heliocentric[2][3];
  double barycentric[2][3];
  eraEpv00(jd1, jd2 + tdbMinusTt / ERFA_DAYSEC, heliocentric, barycentric);
  for (int i = 0; i < 3; ++i) values[i] = -heliocentric[0][i] * kKmPerAu;
  values[3] = tdbMinusTt;
  for (int i = 0; i < 3; ++i) values[4 + i] = -heliocentric[1][i] * kKmPerAu / 24;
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
// (decades; about a megabyte of the Sun's, less of the others) spare a run of days the blocks
// of the run before.
constexpr std::size_t kStoredBlocks = 1024;
enum StoreOf { kSunStore, kPoleStore, kMoonStore, kStores };
ChebyshevStore& Stored(StoreOf kind) {
  static ChebyshevStore stores[kStores] = {ChebyshevStore(kStoredBlocks), ChebyshevStore(kStoredBlocks),
                                           ChebyshevStore(kStoredBlocks)};
  return stores[kind];
}

}  // namespace

TrueSkyTrack::TrueSkyTrack(TrueSkyBodies bodies)
    : bodies_(bodies),
      sun_(kSunFunctions, kSunSpanDays, kSunNodes, ERFA_DJ00, SampleSun, Stored(kSunStore)),
      pole_(3, kPoleSpanDays, kPoleNodes, ERFA_DJ00, SamplePole, Stored(kPoleStore)),
      moon_(3, kMoonSpanDays, kMoonNodes, ERFA_DJ00, SampleMoon, Stored(kMoonStore)) {}

TrueSkyInstant TrueSkyTrack::InstantAt(double utcJd1, double utcJd2) {
  TrueSkyInstant s{};
  const TrueSkyTimes tt = TrueSkyTimesOfUtc(utcJd1, utcJd2, 0.0);
  double sun[4];
  sun_.Values(tt.ttJd1, tt.ttJd2, sun, kSunPlaceFunctions);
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

TrueSkyMotion TrueSkyTrack::MotionAt(double utcJd1, double utcJd2) {
  TrueSkyMotion m{};
  const TrueSkyTimes tt = TrueSkyTimesOfUtc(utcJd1, utcJd2, 0.0);
  double sun[kSunFunctions];
  sun_.Values(tt.ttJd1, tt.ttJd2, sun);
  m.times = TrueSkyTimesOfUtc(utcJd1, utcJd2, sun[3]);
  m.sunKm = {sun[0], sun[1], sun[2]};
  m.sunKmh = {sun[4], sun[5], sun[6]};
  double pole[3];
  pole_.Values(tt.ttJd1, tt.ttJd2, pole);
  eraC2ixys(pole[0], pole[1], pole[2], m.celestialToIntermediate);
  m.earthRotationAngle = eraEra00(m.times.ut1Jd1, m.times.ut1Jd2);
  m.tioLocator = eraSp00(m.times.ttJd1, m.times.ttJd2);
  m.moonKm = m.moonKmh = {kNaN, kNaN, kNaN};
  if (bodies_ == TrueSkyBodies::kSunAndMoon) {
    double moon[3];
    double perDay[3];
    moon_.Values(tt.ttJd1, tt.ttJd2, moon);
    moon_.PerDay(tt.ttJd1, tt.ttJd2, perDay, 3);
    m.moonKm = {moon[0], moon[1], moon[2]};
    m.moonKmh = {perDay[0] / 24, perDay[1] / 24, perDay[2] / 24};
  }
  return m;
}

}  // namespace heliovel
