/*
 * Builds the sky that all sites share at a UTC instant, then places a site in it. The times come
 * first, because the Sun's series, the Moon's and the Earth's orientation each read their own time
 * scale from them. A site's place needs only the orientation matrix, so one instant can serve many
 * sites.
 */
#include "truesky/sky_instant.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <limits>

namespace heliovel {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMetresPerFoot = 0.3048;  // the international foot
constexpr double kKmPerAu = ERFA_DAU / 1000;
constexpr double kDaysPerHour = 1.0 / 24;

void CelestialToTerrestrial(const TrueSkyTimes& times, double matrix[3][3]) {
  eraC2t06a(times.ttJd1, times.ttJd2, times.ut1Jd1, times.ut1Jd2, 0.0, 0.0, matrix);
}

}  // namespace

TrueSkyInstant TrueSkyInstantAt(double utcJd1, double utcJd2, TrueSkyBodies bodies) {
  TrueSkyInstant s{};
  s.times = TrueSkyTimesOfUtc(utcJd1, utcJd2);
  double heliocentric[2][3];
  double barycentric[2][3];
  // Status 1 only warns of a date outside 1900-2100, where the series still holds well.
  eraEpv00(s.times.tdbJd1, s.times.tdbJd2, heliocentric, barycentric);
  s.sunKm = {-heliocentric[0][0] * kKmPerAu, -heliocentric[0][1] * kKmPerAu, -heliocentric[0][2] * kKmPerAu};
  CelestialToTerrestrial(s.times, s.celestialToTerrestrial);
  // NaN, not zero, so that a Moon not asked for cannot pass for one at the Earth's centre.
  s.moonKm = {kNaN, kNaN, kNaN};
  if (bodies == TrueSkyBodies::kSunAndMoon) {
    double moon[2][3];
    eraMoon98(s.times.ttJd1, s.times.ttJd2, moon);
    s.moonKm = {moon[0][0] * kKmPerAu, moon[0][1] * kKmPerAu, moon[0][2] * kKmPerAu};
  }
  return s;
}

TrueSkyHour TrueSkyHourAt(double utcJd1, double utcJd2, TrueSkyBodies bodies) {
  // The hour goes on the second part, leaving the first as given.
  return {TrueSkyInstantAt(utcJd1, utcJd2, bodies), TrueSkyInstantAt(utcJd1, utcJd2 + kDaysPerHour, bodies)};
}

TrueSkyVectorKm TrueSkyObserverKm(const TrueSkySite& site, const TrueSkyInstant& instant) {
  // eraGd2gc takes any finite latitude; past a pole it would place a site that cannot be.
  if (!(std::fabs(site.latitudeDeg) <= 90) || !std::isfinite(site.longitudeDegWest) ||
      !std::isfinite(site.elevationFeet)) {
    return {kNaN, kNaN, kNaN};
  }
  // ERFA counts longitude east positive in radians: 124 W becomes -124 degrees, about -2.164.
  const double eastLongitude = -site.longitudeDegWest * ERFA_DD2R;
  const double latitude = site.latitudeDeg * ERFA_DD2R;
  const double heightMetres = site.elevationFeet * kMetresPerFoot;
  double terrestrial[3];
  if (eraGd2gc(ERFA_WGS84, eastLongitude, latitude, heightMetres, terrestrial) != 0) {
    return {kNaN, kNaN, kNaN};
  }
  // eraTrxp takes its matrix as non-const: a copy keeps the instant as it is.
  double matrix[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) matrix[i][j] = instant.celestialToTerrestrial[i][j];
  }
  double celestial[3];
  // The matrix turns celestial axes to terrestrial; being a rotation, its transpose turns the
  // site's place back.
  eraTrxp(matrix, terrestrial, celestial);
  return {celestial[0] / 1000, celestial[1] / 1000, celestial[2] / 1000};
}

TrueSkyVectorKm TrueSkyObserverKm(const TrueSkySite& site, const TrueSkyTimes& times) {
  // The Sun and Moon stay zero here, which does not matter: the form called below reads only the
  // matrix.
  TrueSkyInstant instant{};
  instant.times = times;
  CelestialToTerrestrial(times, instant.celestialToTerrestrial);
  return TrueSkyObserverKm(site, instant);
}

}  // namespace heliovel
