#include "commands/track_figure.h"

#include <cmath>
#include <limits>

#include "figures/civil_date.h"
#include "figures/window.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/moon_sky.h"
#include "truesky/sky_hours.h"
#include "truesky/true_sky.h"
#endif

namespace heliovel {
namespace {

constexpr long long kSecondsPerHour = 3600;
constexpr double kUnixEpochJd = 2440587.5;

// SiteKmh: the topocentric change (km/h) of the Sun's or the Moon's distance from site over
// the UTC hour that begins at hourStart (seconds since 1970).
double SiteKmh(bool moon, const ObserverSite& site, long long hourStart) {
#ifdef HELIOVEL_HAVE_TRUESKY
  const TrueSkySite at{site.latitudeDeg, site.longitudeDeg, site.elevationFeet};
  // The rows' own path, which takes the instant to the millisecond: the row's bits.
  TrueSkyHours hours(moon ? TrueSkyBodies::kSunAndMoon : TrueSkyBodies::kSun);
  const TrueSkyHour hour = hours.HourAt(kUnixEpochJd + static_cast<double>(hourStart) / 86400);
  return moon ? MoonSkyHourChange(at, hour).topocentricKmh : TrueSkyHourChange(at, hour).topocentricKmh;
#else
  (void)moon, (void)site, (void)hourStart;
  return std::numeric_limits<double>::quiet_NaN();
#endif
}

}  // namespace

double TrackedKmh(TrackFigure figure, const std::vector<ObserverSite>& sites, long long utcSeconds) {
  const long long hourStart = FloorDiv(utcSeconds, kSecondsPerHour) * kSecondsPerHour;
  const bool moon = figure != TrackFigure::kSun;
  const double first = SiteKmh(moon, sites.at(0), hourStart);
  if (figure != TrackFigure::kEcho) return first;
  return sites.size() >= 2 ? first + SiteKmh(true, sites[1], hourStart) : 2 * first;
}

double TrackedHz(double freqMhz, double kmh, double* shiftHz) {
  *shiftHz = DopplerShiftHz(freqMhz, kmh);
  return freqMhz * 1e6 + *shiftHz;
}

}  // namespace heliovel
