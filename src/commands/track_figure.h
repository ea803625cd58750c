#pragma once
// The figure `now --rig` keeps the receiver on: how fast the path of the tracked signal grows
// at an instant, and the Doppler shift that makes of a frequency.
#include <vector>

#include "commands/request.h"
#include "doppler/observer_site.h"

namespace heliovel {

// TrackedKmh: how fast the path of figure's signal grows at the instant utcSeconds (km/h,
// positive while it grows): sun and moon, the topocentric rate of the first site's distance;
// echo, the Moon's path there and back (MoonEchoOf: twice the first site's rate), or with two
// sites from the first to the second (MoonPathOf: the sum of their rates). From the printed
// rows' fast path (TrueSkyHours::MotionAt) at NowInstantJd, the figure `now` prints for that
// instant. Only where the true sky is built (TrueSkyAvailable).
double TrackedKmh(TrackFigure figure, const std::vector<ObserverSite>& sites, long long utcSeconds);

// NowInstantJd: the UTC Julian date (days) of utcSeconds since 1970, as `now` and --rig take
// an instant for its rates.
double NowInstantJd(long long utcSeconds);

// TrackedHz: the frequency (Hz) to tune for a signal sent on freqMhz (MHz) that travels the
// path of TrackedKmh: freqMhz * 1e6 plus DopplerShiftHz(freqMhz, kmh); shiftHz set to the shift.
double TrackedHz(double freqMhz, double kmh, double* shiftHz);

}  // namespace heliovel
