#pragma once
// The Doppler shift of a signal over a path whose length changes: the one formula of --freq,
// for the classic, true-sky and Moon figures alike (a header of its own, so that the layers
// above and the Moon's echo figures share it, with or without ERFA).

namespace heliovel {

// DopplerShiftHz: the Doppler shift (Hz) of a signal of freqMhz (MHz) over a distance that
// grows by kmh km/h: -(freqMhz * 1e6) * (kmh / 3600) / 299792.458, formed in that order;
// negative while the distance grows.
inline double DopplerShiftHz(double freqMhz, double kmh) { return -(freqMhz * 1e6) * (kmh / 3600) / 299792.458; }

}  // namespace heliovel
