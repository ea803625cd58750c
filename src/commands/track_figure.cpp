#include "commands/track_figure.h"

#include <cmath>
#include <limits>

#include "figures/window.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/moon_echo.h"
#include "truesky/sky_hours.h"
#include "truesky/sky_rate.h"
#endif

namespace heliovel {
namespace {

constexpr double kUnixEpochJd = 2440587.5;

}  // namespace

double TrackedKmh(TrackFigure figure, const std::vector<ObserverSite>& sites, long long utcSeconds) {
#ifdef HELIOVEL_HAVE_TRUESKY
  const auto at = [&sites](std::size_t s) {
    return TrueSkySite{sites.at(s).latitudeDeg, sites.at(s).longitudeDeg, sites.at(s).elevationFeet};
  };
  // The printouts' own fast path, which takes the instant to the millisecond: the bits `now`
  // prints for the instant.
  TrueSkyHours hours(figure == TrackFigure::kSun ? TrueSkyBodies::kSun : TrueSkyBodies::kSunAndMoon);
  const TrueSkyMotion motion = hours.MotionAt(NowInstantJd(utcSeconds));
  if (figure == TrackFigure::kSun) return TrueSkyRateAt(at(0), motion).topocentricKmh;
  const double first = MoonSkyRateAt(at(0), motion).topocentricKmh;
  if (figure == TrackFigure::kMoon) return first;
  // The path alone: its shift is formed by TrackedHz (a frequency of 0 leaves it out here).
  if (sites.size() >= 2) return MoonPathOf(first, MoonSkyRateAt(at(1), motion).topocentricKmh, 0).pathKmh;
  return MoonEchoOf(first, 0).pathKmh;
#else
  (void)figure, (void)sites, (void)utcSeconds;
  return std::numeric_limits<double>::quiet_NaN();
#endif
}

double NowInstantJd(long long utcSeconds) { return kUnixEpochJd + static_cast<double>(utcSeconds) / 86400; }

double TrackedHz(double freqMhz, double kmh, double* shiftHz) {
  *shiftHz = DopplerShiftHz(freqMhz, kmh);
  return freqMhz * 1e6 + *shiftHz;
}

}  // namespace heliovel
