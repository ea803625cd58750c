#include "truesky/sky_rate.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

namespace heliovel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kKmPerAu = ERFA_DAU / 1000;
constexpr double kMetresPerFoot = 0.3048;
// The Moon's central difference: places 15 minutes apart (days).
constexpr double kMoonStepDays = 15.0 / 1440;

TrueSkyVectorKm Scaled(const double v[3], double factor) { return {v[0] * factor, v[1] * factor, v[2] * factor}; }

// MoonPlaceKm: eraMoon98's Moon (km) at TT jd1 + jd2.
void MoonPlaceKm(double jd1, double jd2, double km[3]) {
  double pv[2][3];
  eraMoon98(jd1, jd2, pv);
  for (int i = 0; i < 3; ++i) km[i] = pv[0][i] * kKmPerAu;
}

// MoonMotion: the Moon's place (km) and velocity (km/h) at TT jd1 + jd2: (8 (f(h) - f(-h)) -
// (f(2h) - f(-2h))) / 12h, the place from the same call.
void MoonMotion(double jd1, double jd2, TrueSkyVectorKm& km, TrueSkyVectorKm& kmh) {
  double at[3], before[3], after[3], before2[3], after2[3];
  MoonPlaceKm(jd1, jd2, at);
  MoonPlaceKm(jd1, jd2 - kMoonStepDays, before);
  MoonPlaceKm(jd1, jd2 + kMoonStepDays, after);
  MoonPlaceKm(jd1, jd2 - 2 * kMoonStepDays, before2);
  MoonPlaceKm(jd1, jd2 + 2 * kMoonStepDays, after2);
  double perHour[3];
  for (int i = 0; i < 3; ++i) {
    perHour[i] = (8 * (after[i] - before[i]) - (after2[i] - before2[i])) / (12 * kMoonStepDays * 24);
  }
  km = {at[0], at[1], at[2]};
  kmh = {perHour[0], perHour[1], perHour[2]};
}

// RangeRate: how fast the distance from a to b grows (km/h), from places (km) and velocities
// (km/h).
double RangeRate(const TrueSkyVectorKm& a, const TrueSkyVectorKm& va, const TrueSkyVectorKm& b,
                 const TrueSkyVectorKm& vb) {
  const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double v[3] = {vb.x - va.x, vb.y - va.y, vb.z - va.z};
  return (d[0] * v[0] + d[1] * v[1] + d[2] * v[2]) / std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

const TrueSkyVectorKm kCentre{0, 0, 0};

}  // namespace

TrueSkyMotion TrueSkyMotionAt(double utcJd1, double utcJd2, TrueSkyBodies bodies) {
  TrueSkyMotion m{};
  m.times = TrueSkyTimesOfUtc(utcJd1, utcJd2);
  double heliocentric[2][3];
  double barycentric[2][3];
  // Status 1 only warns of a date outside 1900-2100, where the series still holds well.
  eraEpv00(m.times.tdbJd1, m.times.tdbJd2, heliocentric, barycentric);
  m.sunKm = Scaled(heliocentric[0], -kKmPerAu);
  m.sunKmh = Scaled(heliocentric[1], -kKmPerAu / 24);
  double x = 0, y = 0, s = 0;
  eraXys06a(m.times.ttJd1, m.times.ttJd2, &x, &y, &s);
  eraC2ixys(x, y, s, m.celestialToIntermediate);
  m.earthRotationAngle = eraEra00(m.times.ut1Jd1, m.times.ut1Jd2);
  m.tioLocator = eraSp00(m.times.ttJd1, m.times.ttJd2);
  m.moonKm = m.moonKmh = {kNaN, kNaN, kNaN};
  if (bodies == TrueSkyBodies::kSunAndMoon) MoonMotion(m.times.ttJd1, m.times.ttJd2, m.moonKm, m.moonKmh);
  return m;
}

TrueSkySiteMotion TrueSkySiteMotionAt(const TrueSkySite& site, const TrueSkyMotion& motion) {
  if (!(std::fabs(site.latitudeDeg) <= 90) || !std::isfinite(site.longitudeDegWest) ||
      !std::isfinite(site.elevationFeet)) {
    return {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}};
  }
  double intermediate[2][3];
  eraPvtob(-site.longitudeDegWest * ERFA_DD2R, site.latitudeDeg * ERFA_DD2R, site.elevationFeet * kMetresPerFoot, 0.0,
           0.0, motion.tioLocator, motion.earthRotationAngle, intermediate);
  // eraTrxpv takes its matrix as non-const: a copy keeps the motion as it is.
  double matrix[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) matrix[i][j] = motion.celestialToIntermediate[i][j];
  }
  double celestial[2][3];
  eraTrxpv(matrix, intermediate, celestial);
  // m to km, m/s to km/h.
  return {Scaled(celestial[0], 1e-3), Scaled(celestial[1], 3.6)};
}

TrueSkyChange TrueSkyRateAt(const TrueSkySite& site, const TrueSkyMotion& motion) {
  const TrueSkySiteMotion at = TrueSkySiteMotionAt(site, motion);
  return {RangeRate(at.km, at.kmh, motion.sunKm, motion.sunKmh),
          RangeRate(kCentre, kCentre, motion.sunKm, motion.sunKmh)};
}

TrueSkyChange TrueSkyRateAt(const TrueSkySite& site, double utcJd1, double utcJd2) {
  return TrueSkyRateAt(site, TrueSkyMotionAt(utcJd1, utcJd2));
}

MoonSkyChange MoonSkyRateAt(const TrueSkySite& site, const TrueSkyMotion& motion) {
  const TrueSkySiteMotion at = TrueSkySiteMotionAt(site, motion);
  return {RangeRate(at.km, at.kmh, motion.moonKm, motion.moonKmh),
          RangeRate(kCentre, kCentre, motion.moonKm, motion.moonKmh),
          RangeRate(motion.moonKm, motion.moonKmh, motion.sunKm, motion.sunKmh)};
}

MoonSkyChange MoonSkyRateAt(const TrueSkySite& site, double utcJd1, double utcJd2) {
  return MoonSkyRateAt(site, TrueSkyMotionAt(utcJd1, utcJd2, TrueSkyBodies::kSunAndMoon));
}

}  // namespace heliovel
