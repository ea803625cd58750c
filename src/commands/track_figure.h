#pragma once
// The figure `now --rig` keeps the receiver on: how fast the path of the tracked signal grows
// at an instant, and the Doppler shift that makes of a frequency.
#include <vector>

#include "commands/request.h"
#include "doppler/observer_site.h"

namespace heliovel {

// TrackedKmh: how fast the path of figure's signal grows at utcSeconds (km/h, positive while
// it grows): sun and moon, the topocentric change of the first site's distance; echo, the
// Moon's path there and back, twice the first site's change, or with two sites the first
// site's change plus the second's. Only where the true sky is built (TrueSkyAvailable).
//
// For now each is the change over the UTC hour holding the instant, the figure the row of
// `now` shows for that hour (every classic zone clock hour begins at a whole UTC hour).
double TrackedKmh(TrackFigure figure, const std::vector<ObserverSite>& sites, long long utcSeconds);

// TrackedHz: the frequency (Hz) to tune for a signal sent on freqMhz (MHz) that travels the
// path of TrackedKmh: freqMhz * 1e6 plus DopplerShiftHz(freqMhz, kmh); shiftHz set to the shift.
double TrackedHz(double freqMhz, double kmh, double* shiftHz);

}  // namespace heliovel
