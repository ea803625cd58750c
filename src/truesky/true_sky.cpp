/*
 * Gets each distance as the length of a vector from the Earth's centre or the site, and each
 * hourly change by subtracting two such distances. The forms given a UTC instant build the sky's
 * state and pass it to the forms that share one, so the arithmetic exists once.
 */
#include "truesky/true_sky.h"

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace heliovel {
namespace {

// ERFA_DAU is in metres: 149597870700 / 1000 = 149597870.7 km.
constexpr double kKmPerAu = ERFA_DAU / 1000;

// Length of a 3-vector, in its own unit.
double Norm(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace

TrueSkyDistances TrueSkyDistancesAt(const TrueSkySite& site, const TrueSkyInstant& instant) {
  const TrueSkyVectorKm observer = TrueSkyObserverKm(site, instant);
  const double observerKm[3] = {observer.x, observer.y, observer.z};
  const double sunFromCentre[3] = {instant.sunKm.x, instant.sunKm.y, instant.sunKm.z};
  double sunFromObserver[3];
  for (int i = 0; i < 3; ++i) sunFromObserver[i] = sunFromCentre[i] - observerKm[i];
  return {Norm(sunFromObserver), Norm(sunFromCentre)};
}

TrueSkyDistances TrueSkyDistancesAt(const TrueSkySite& site, double utcJd1, double utcJd2) {
  return TrueSkyDistancesAt(site, TrueSkyInstantAt(utcJd1, utcJd2));
}

TrueSkyChange TrueSkyHourChange(const TrueSkySite& site, const TrueSkyHour& hour) {
  const TrueSkyDistances now = TrueSkyDistancesAt(site, hour.start);
  const TrueSkyDistances later = TrueSkyDistancesAt(site, hour.end);
  // Near 1.5e8 km doubles lie about 3e-8 km apart, so little precision is lost in subtracting.
  return {later.topocentricKm - now.topocentricKm, later.geocentricKm - now.geocentricKm};
}

TrueSkyChange TrueSkyHourChange(const TrueSkySite& site, double utcJd1, double utcJd2) {
  return TrueSkyHourChange(site, TrueSkyHourAt(utcJd1, utcJd2));
}

double TrueSkySunGeocentricKm(double utcJd1, double utcJd2) {
  const TrueSkyTimes times = TrueSkyTimesOfUtc(utcJd1, utcJd2);
  double heliocentric[2][3];
  double barycentric[2][3];
  eraEpv00(times.tdbJd1, times.tdbJd2, heliocentric, barycentric);
  // The series gives the Earth from the Sun, hence the minus. Scaling after Norm instead could
  // round differently and break the bit-for-bit match with TrueSkyDistancesAt.
  const double sunFromCentre[3] = {-heliocentric[0][0] * kKmPerAu, -heliocentric[0][1] * kKmPerAu,
                                   -heliocentric[0][2] * kKmPerAu};
  return Norm(sunFromCentre);
}

}  // namespace heliovel
