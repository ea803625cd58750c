#pragma once
// The rates at the instant `now` is asked for, beside the hour's changes its rows show: the
// true sky's and the Moon's topocentric and geocentric rates and the Moon-Sun rate (km/h) of
// each site, from the printed rows' fast path (TrueSkyHours::MotionAt) at NowInstantJd, the
// figures --rig tunes by.
#include <optional>
#include <string>
#include <vector>

#include "doppler/observer_site.h"
#include "forms/text_form.h"

namespace heliovel {

// The five rates of a site at an instant, km/h, in the order of kNowRateNames.
struct NowSiteRates {
  double kmh[5];
};

// NowRatesOf: every site's rates at utcSeconds (since 1970). Only where the true sky is built.
std::vector<NowSiteRates> NowRatesOf(const std::vector<ObserverSite>& sites, long long utcSeconds);

// NowRatesText: the text band of the rates (80 columns), with each rate's shift (Hz) of a
// signal of freqMhz when given; with echo (and freqMhz) the Moon echo's rate and shift: one
// site its own (MoonEchoOf), more sites the path from site 1 to each other (MoonPathOf). Ends
// with a newline.
std::string NowRatesText(const std::vector<NowSiteRates>& rates, long long utcSeconds,
                         const std::optional<double>& freqMhz, bool echo = false);

// NowRatesColumns: a put for `now`'s CSV that passes it on to out with the rates' columns
// after every row's own (its header's too): _rate_kmh, and with freqMhz _rate_hz, one row a
// site in the sites' order; with echo (and freqMhz) then moon_echo_rate_kmh and _hz (one site)
// or moon_path_rate_kmh and _hz (from site 1 to the row's site, empty on site 1's row). The
// returned put keeps what it is given; it must not outlive rates.
TextPut NowRatesColumns(const std::vector<NowSiteRates>& rates, const std::optional<double>& freqMhz, bool echo,
                        TextPut out);

}  // namespace heliovel
