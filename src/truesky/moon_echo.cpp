/*
 * Turns the rate at which the Moon's topocentric distance changes into the growth of a reflected
 * path and its Doppler shift. The forms for an instant take each site's rate from MoonSkyRateAt
 * and hand it to the forms that work on plain rates.
 */
#include "truesky/moon_echo.h"

#include "truesky/doppler_shift.h"

namespace heliovel {

MoonEchoFigures MoonEchoOf(double topocentricKmh, double freqMhz) {
  const double pathKmh = 2 * topocentricKmh;
  return {pathKmh, DopplerShiftHz(freqMhz, pathKmh)};
}

MoonEchoFigures MoonPathOf(double topocentricKmh1, double topocentricKmh2, double freqMhz) {
  const double pathKmh = topocentricKmh1 + topocentricKmh2;
  return {pathKmh, DopplerShiftHz(freqMhz, pathKmh)};
}

MoonEchoFigures MoonEchoAt(const TrueSkySite& site, const TrueSkyMotion& motion, double freqMhz) {
  return MoonEchoOf(MoonSkyRateAt(site, motion).topocentricKmh, freqMhz);
}

MoonEchoFigures MoonPathAt(const TrueSkySite& from, const TrueSkySite& to, const TrueSkyMotion& motion,
                           double freqMhz) {
  return MoonPathOf(MoonSkyRateAt(from, motion).topocentricKmh, MoonSkyRateAt(to, motion).topocentricKmh, freqMhz);
}

}  // namespace heliovel
