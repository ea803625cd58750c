/*
 * Measures straight-line distances between observer, Earth's centre, Moon and Sun on one set of
 * axes, and takes an hour's change as the difference of two such sets.
 */
#include "truesky/moon_sky.h"

#include <cmath>

namespace heliovel {
namespace {

double Distance(const TrueSkyVectorKm& from, const TrueSkyVectorKm& to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double dz = to.z - from.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

MoonSkyDistances MoonSkyDistancesAt(const TrueSkySite& site, const TrueSkyInstant& instant) {
  // A refused site gives a NaN observer, which spoils only the topocentric distance.
  const TrueSkyVectorKm observer = TrueSkyObserverKm(site, instant);
  const TrueSkyVectorKm centre{0, 0, 0};
  return {Distance(observer, instant.moonKm), Distance(centre, instant.moonKm),
          Distance(instant.moonKm, instant.sunKm)};
}

MoonSkyChange MoonSkyHourChange(const TrueSkySite& site, const TrueSkyHour& hour) {
  const MoonSkyDistances now = MoonSkyDistancesAt(site, hour.start);
  const MoonSkyDistances later = MoonSkyDistancesAt(site, hour.end);
  // The ends are one hour apart, so 384000 km growing to 384100 km is already 100 km/h.
  return {later.topocentricKm - now.topocentricKm, later.geocentricKm - now.geocentricKm,
          later.moonSunKm - now.moonSunKm};
}

MoonSkyChange MoonSkyHourChange(const TrueSkySite& site, double utcJd1, double utcJd2) {
  return MoonSkyHourChange(site, TrueSkyHourAt(utcJd1, utcJd2, TrueSkyBodies::kSunAndMoon));
}

}  // namespace heliovel
