/*
 * Computes the Sun's and Moon's rates of change of distance at one instant for a list of sites,
 * and lays them out as a text band or as extra CSV columns. NowRatesOf fills one entry per site,
 * in the sites' order, and both output forms read those entries by position, so the order of the
 * five figures is a contract between them. The CSV side is a filter put between the row writer and
 * the final output: it counts lines to know which site a row belongs to. Without the true-sky
 * build the figures are NaN and there is no echo.
 */
#include "commands/now_rates.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "commands/track_figure.h"
#include "figures/utc_rows.h"
#include "forms/csv_form.h"
#include "truesky/doppler_shift.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/moon_echo.h"
#include "truesky/sky_hours.h"
#include "truesky/sky_rate.h"
#endif

namespace heliovel {
namespace {

// The order must match the braces that fill kmh in NowRatesOf: the header takes its names from
// here by index and the rows take their values by the same index. The _kmh or _hz ending is added
// when the header is written.
const char* const kRateNames[5] = {"true_sky_topocentric_rate", "true_sky_geocentric_rate", "moon_topocentric_rate",
                                   "moon_geocentric_rate", "moon_sun_rate"};

// Fixed: v with `decimals` digits after the point, right-aligned in width, whatever the locale.
std::string Fixed(double v, int decimals, std::size_t width) {
  // to_chars reports a value too long for the buffer instead of overrunning it, and the text is
  // then "?".
  char digits[64];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals);
  std::string text = ec == std::errc() ? std::string(digits, end) : std::string("?");
  // Positive values and +0 get an explicit plus; to_chars already writes the minus, also for -0.
  // NaN passes neither test and stays unsigned.
  if (v > 0 || (v == 0 && !std::signbit(v))) text = "+" + text;
  // With 3 decimals and width 11, 1.5 becomes "+1.500" after five spaces. Text that fills or
  // exceeds the width still gets one space, so neighbouring figures never run together.
  return text.size() < width ? std::string(width - text.size(), ' ') + text : " " + text;
}

// EchoOf: the echo's path rate (km/h) and shift (Hz) at site s from the Moon's topocentric
// rates: one site its own (MoonEchoOf), more the path from site 1 to s (MoonPathOf); nothing
// for site 1 of several.
std::optional<std::pair<double, double>> EchoOf(const std::vector<NowSiteRates>& rates, std::size_t s, double freqMhz) {
#ifdef HELIOVEL_HAVE_TRUESKY
  if (rates.size() >= 2 && s == 0) return std::nullopt;
  // Index 2 is the Moon's topocentric rate in the order of kRateNames.
  const MoonEchoFigures e =
      rates.size() == 1 ? MoonEchoOf(rates[0].kmh[2], freqMhz) : MoonPathOf(rates[0].kmh[2], rates[s].kmh[2], freqMhz);
  return std::make_pair(e.pathKmh, e.shiftHz);
#else
  (void)rates, (void)s, (void)freqMhz;  // --echo needs --moon, refused without ERFA
  return std::nullopt;
#endif
}

}  // namespace

std::vector<NowSiteRates> NowRatesOf(const std::vector<ObserverSite>& sites, long long utcSeconds) {
  std::vector<NowSiteRates> out(sites.size());
#ifdef HELIOVEL_HAVE_TRUESKY
  TrueSkyHours hours(TrueSkyBodies::kSunAndMoon);
  // The motion is worked out once and shared by the sites, so their figures belong to exactly the
  // same instant.
  const TrueSkyMotion motion = hours.MotionAt(NowInstantJd(utcSeconds));
  for (std::size_t s = 0; s < sites.size(); ++s) {
    const TrueSkySite at{sites[s].latitudeDeg, sites[s].longitudeDeg, sites[s].elevationFeet};
    const TrueSkyChange sun = TrueSkyRateAt(at, motion);
    const MoonSkyChange moon = MoonSkyRateAt(at, motion);
    out[s] = {{sun.topocentricKmh, sun.geocentricKmh, moon.topocentricKmh, moon.geocentricKmh, moon.moonSunKmh}};
  }
#else
  (void)utcSeconds;
  // The entries stay one per site, so the output forms can still index them.
  for (NowSiteRates& r : out) {
    for (double& v : r.kmh) v = std::numeric_limits<double>::quiet_NaN();
  }
#endif
  return out;
}

std::string NowRatesText(const std::vector<NowSiteRates>& rates, long long utcSeconds,
                         const std::optional<double>& freqMhz, bool echo) {
  std::string out = "AT THE INSTANT " + UtcIsoText(utcSeconds) + ": RATES (Km/Hr";
  out += freqMhz ? "; Hz of " + ShortestText(*freqMhz) + " MHz)\n" : ")\n";
  out += "SITE  TRUE SKY TOPOC.      GEOC.  MOON TOPOC.      GEOC.   MOON-SUN\n";
  for (std::size_t s = 0; s < rates.size(); ++s) {
    std::string kmh = std::to_string(s + 1), hz = "  Hz";
    // The site number is right-aligned to 4 columns, the width of "  Hz", which keeps the two
    // lines in step.
    kmh.insert(0, 4 - std::min<std::size_t>(4, kmh.size()), ' ');
    for (std::size_t i = 0; i < 5; ++i) {
      // The widths follow the heading: "  TRUE SKY TOPOC." is 17 characters, "  MOON TOPOC." 13
      // and the others 11.
      const std::size_t width = i == 0 ? 17 : i == 2 ? 13 : 11;
      kmh += Fixed(rates[s].kmh[i], 3, width);
      if (freqMhz) hz += Fixed(DopplerShiftHz(*freqMhz, rates[s].kmh[i]), 1, width);
    }
    out += kmh + "\n" + (freqMhz ? hz + "\n" : "");
  }
  for (std::size_t s = 0; echo && freqMhz && s < rates.size(); ++s) {
    const std::optional<std::pair<double, double>> e = EchoOf(rates, s, *freqMhz);
    if (!e) continue;
    out += (rates.size() == 1 ? std::string("ECHO THERE AND BACK") : "ECHO FROM SITE 1 TO " + std::to_string(s + 1)) +
           Fixed(e->first, 3, 11) + " Km/Hr" + Fixed(e->second, 1, 11) + " Hz\n";
  }
  return out;
}

TextPut NowRatesColumns(const std::vector<NowSiteRates>& rates, const std::optional<double>& freqMhz, bool echo,
                        TextPut out) {
  // The rows of `now` hold no line break inside a field: each CR LF ends one.
  auto pending = std::make_shared<std::string>();
  // Counts the lines passed on: 0 is the header, and row r belongs to site r - 1. Shared ownership
  // lets copies of the put continue the same count and buffer.
  auto row = std::make_shared<std::size_t>(0);
  return [&rates, freqMhz, echo, out, pending, row](std::string_view bytes) {
    pending->append(bytes);
    // Bytes may arrive in pieces of any size, so a line is handled only once its CR LF is there;
    // the rest waits in pending for the next call.
    for (std::size_t end; (end = pending->find("\r\n")) != std::string::npos;) {
      std::string line = pending->substr(0, end);
      pending->erase(0, end + 2);
      // The five km/h columns come first, then the five Hz columns, in the header and the rows
      // alike.
      for (const bool hz : {false, true}) {
        if (hz && !freqMhz) continue;
        for (std::size_t i = 0; i < 5; ++i) {
          line += ',';
          if (*row == 0) {
            line += std::string(kRateNames[i]) + (hz ? "_hz" : "_kmh");
          } else if (*row - 1 < rates.size()) {
            const double kmh = rates[*row - 1].kmh[i];
            line += ShortestText(hz ? DopplerShiftHz(*freqMhz, kmh) : kmh);
          }
        }
      }
      if (echo && freqMhz && *row == 0) {
        line += rates.size() == 1 ? ",moon_echo_rate_kmh,moon_echo_rate_hz" : ",moon_path_rate_kmh,moon_path_rate_hz";
      } else if (echo && freqMhz && *row - 1 < rates.size()) {
        const std::optional<std::pair<double, double>> e = EchoOf(rates, *row - 1, *freqMhz);
        // Site 1 of several has no echo path; two commas still give it both cells, so the row is
        // as long as the header.
        line += e ? "," + ShortestText(e->first) + "," + ShortestText(e->second) : std::string(",,");
      }
      ++*row;
      if (!out(line + "\r\n")) return false;
    }
    return true;
  };
}

}  // namespace heliovel
