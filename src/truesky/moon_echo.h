#pragma once
// The Moon's echo: a signal sent from a site, reflected by the Moon and heard at the same site
// (its path twice the topocentric distance) or at another (site 1 -> Moon -> site 2, the sum
// of the two topocentric distances). The path's growth (km/h) and the Doppler shift it gives a
// signal of a frequency, formed as --freq forms every shift (DopplerShiftHz). Over an hour
// (MoonSkyChange of moon_sky.h) or at an instant (MoonSkyRateAt of sky_rate.h) alike.

#include "truesky/sky_rate.h"

namespace heliovel {

// An echo's path: how fast its length grows (km/h), and the Doppler shift (Hz) at the
// frequency asked: negative while the path grows.
struct MoonEchoFigures {
  double pathKmh;
  double shiftHz;
};

// MoonEchoOf: a site's own echo from its topocentric Moon change or rate (km/h): the path
// grows twice as fast. freqMhz in MHz.
MoonEchoFigures MoonEchoOf(double topocentricKmh, double freqMhz);

// MoonPathOf: the path from site 1 to site 2 by way of the Moon from the two sites'
// topocentric Moon changes or rates (km/h): their sum.
MoonEchoFigures MoonPathOf(double topocentricKmh1, double topocentricKmh2, double freqMhz);

// MoonEchoAt: the site's own echo at the instant of motion (made for kSunAndMoon).
MoonEchoFigures MoonEchoAt(const TrueSkySite& site, const TrueSkyMotion& motion, double freqMhz);

// MoonPathAt: the path from `from` to `to` by way of the Moon at the instant of motion.
MoonEchoFigures MoonPathAt(const TrueSkySite& from, const TrueSkySite& to, const TrueSkyMotion& motion, double freqMhz);

}  // namespace heliovel
