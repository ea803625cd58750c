#include "matches/sky_series.h"

#include <cmath>
#include <limits>

#include "truesky/moon_sky.h"
#include "truesky/true_sky.h"

namespace heliovel {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The Earth's turn against the stars, radians per hour: no body's hour angle runs faster (the
// Sun and the Moon move eastward among the stars).
constexpr double kSiderealPerHour = 2 * kPi / (23.9344696);
// WGS84, km.
constexpr double kEquatorKm = 6378.137;
constexpr double kFlattening = 1 / 298.257223563;
constexpr double kKmPerFoot = 0.0003048;
// The Moon's least distance from the Earth's centre (km), with room below the real 356,400.
constexpr double kNearestMoonKm = 350000;
// Room for what the bound leaves out: the body's own motion in declination, the change of
// its distance, and the first order's error in the Earth's radius over that distance (under
// 2% for the Moon); and a floor (km/h per hour, per hour squared) for the slow terms.
constexpr double kRoom = 1.1;
constexpr double kFloor = 1.0;
constexpr double kUnixEpochJd = 2440587.5;

struct EquatorPoint {
  double x, y;  // km, in the Earth's equatorial plane
  double radiusKm;
};

EquatorPoint Place(const TrueSkySite& s) {
  const double lat = s.latitudeDeg * kPi / 180;
  const double lon = -s.longitudeDegWest * kPi / 180;
  const double e2 = kFlattening * (2 - kFlattening);
  const double n = kEquatorKm / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
  const double h = s.elevationFeet * kKmPerFoot;
  const double r = (n + h) * std::cos(lat);
  const double z = (n * (1 - e2) + h) * std::sin(lat);
  return {r * std::cos(lon), r * std::sin(lon), std::sqrt(r * r + z * z)};
}

// The hourly change of a term that turns at frequency f (radians per hour) with amplitude A
// has amplitude 2 A sin(f / 2); each derivative multiplies it by f. power 1: the rate, 2: the
// curvature.
double Bound(const TrueSkySite& a, const TrueSkySite& b, MatchKind kind, int power) {
  const EquatorPoint pa = Place(a);
  const EquatorPoint pb = Place(b);
  // The range is the distance along the body's direction minus the site's place projected on
  // it: the sites' difference turns with the Earth at the length of the chord between their
  // projections on the equator.
  const double chord = std::hypot(pa.x - pb.x, pa.y - pb.y);
  const double w = kSiderealPerHour;
  double bound = std::pow(w, power) * 2 * std::sin(w / 2) * chord;
  if (kind == MatchKind::kMoon) {
    // The second order: (r^2 - (r.u)^2) / 2R per site, at most r^2 / 2R, turning twice a day.
    for (double r : {pa.radiusKm, pb.radiusKm}) {
      bound += std::pow(2 * w, power) * 2 * std::sin(w) * (r * r / (2 * kNearestMoonKm));
    }
  }
  return kRoom * bound + kFloor;
}

}  // namespace

double SkyDifferenceRateBound(const TrueSkySite& a, const TrueSkySite& b, MatchKind kind) {
  return Bound(a, b, kind, 1);
}

double SkyDifferenceCurvatureBound(const TrueSkySite& a, const TrueSkySite& b, MatchKind kind) {
  return Bound(a, b, kind, 2);
}

void UtcSecondsToJd(long long utcSeconds, double& jd1, double& jd2) {
  long long days = utcSeconds / 86400;
  long long rest = utcSeconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  jd1 = kUnixEpochJd + static_cast<double>(days);
  jd2 = static_cast<double>(rest) / 86400;
}

SkySeries::SkySeries(const std::vector<TrueSkySite>& sites, MatchKind kind) : sites_(sites), kind_(kind) {
  const std::size_t n = sites_.size();
  curvature_.assign(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      if (i != j) curvature_[i * n + j] = SkyDifferenceCurvatureBound(sites_[i], sites_[j], kind_);
    }
  }
}

#ifdef HELIOVEL_HAVE_TRUESKY
double SkySeries::Distance(std::size_t s, const TrueSkyInstant& instant) const {
  if (kind_ == MatchKind::kMoon) return MoonSkyDistancesAt(sites_[s], instant).topocentricKm;
  return TrueSkyDistancesAt(sites_[s], instant).topocentricKm;
}

bool SkySeries::At(long long utcSeconds, double* out) {
  // The scan's rows' own path: at a whole hour, the row's bits.
  const TrueSkyHour hour = hours_.HourAt(kUnixEpochJd + static_cast<double>(utcSeconds) / 86400);
  for (std::size_t s = 0; s < sites_.size(); ++s) out[s] = Distance(s, hour.end) - Distance(s, hour.start);
  return true;
}
#else
double SkySeries::Distance(std::size_t, const TrueSkyInstant&) const {
  return std::numeric_limits<double>::quiet_NaN();
}
// Without ERFA no sky is asked for (the command line refuses it).
bool SkySeries::At(long long, double*) { return false; }
#endif

}  // namespace heliovel
