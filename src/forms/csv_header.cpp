/*
 * Builds the header rows of the hourly and the daily CSV as a list of column names. The order in
 * which the names are added is the order of the columns, so a change here has to go with the same
 * change where the rows' fields are written. Each optional block depends on a member of CsvShown
 * or on a flag of the call, and the Moon and Hz blocks of both headers come from
 * AddMoonAndHzNames. Both lists end in Header, which joins them into one CSV line and renames the
 * sky's columns when the figures are rates.
 */
#include "forms/csv_header.h"

#include <string_view>
#include <vector>

#include "forms/csv_form.h"

namespace heliovel {
namespace {

// RateName: a true-sky or Moon column's name for the rates at the rows' instants (--rate
// instant): _rate before its unit, true_sky_topocentric_rate_kmh, so that a script tells the
// rates from the hour's changes; the other columns' names as they are.
std::string RateName(const char* name) {
  // The unit is cut off and put back after _rate: moon_sun_kmh becomes moon_sun_rate_kmh.
  const std::string_view n(name);
  if (!(n.starts_with("true_sky_") || n.starts_with("moon_"))) return std::string(n);
  for (std::string_view unit : {"_kmh", "_hz"}) {
    if (n.ends_with(unit)) return std::string(n.substr(0, n.size() - unit.size())) + "_rate" + std::string(unit);
  }
  // A sky column that ends in neither unit, such as moon_topocentric_lowest_hour, holds an hour
  // and keeps its name.
  return std::string(n);
}

// Header: the header row of names; instant: the sky's columns named as rates (RateName).
std::string Header(const std::vector<const char*>& names, bool instant) {
  std::string h;
  // An empty h means that no name is written yet, so the first one gets no comma before it.
  for (const char* n : names) h += (h.empty() ? "" : ",") + CsvField(instant ? RateName(n) : std::string(n));
  return h + "\r\n";
}

// Both headers take the site's columns from this list, so a change here shifts the fields of both
// kinds of row.
const std::vector<const char*> kSiteNames = {"site", "latitude_deg", "longitude_deg", "elevation_ft",
                                             "zone_meridian_deg"};

// AddMoonAndHzNames: the Moon's columns, then an _hz column named after each velocity (the
// text form's, in its order).
void AddMoonAndHzNames(std::vector<const char*>& names, const CsvShown& shown, bool scan) {
  if (shown.moon) {
    if (scan) {
      names.insert(names.end(), {"moon_topocentric_kmh", "moon_geocentric_kmh", "moon_sun_kmh"});
    } else {
      names.insert(names.end(), {"moon_geocentric_kmh", "moon_topocentric_lowest_kmh", "moon_topocentric_lowest_hour",
                                 "moon_topocentric_highest_kmh", "moon_topocentric_highest_hour"});
    }
  }
  // Without a frequency there is no Hz column at all, not even for the classic velocities.
  if (!shown.freqMhz) return;
  if (scan) {
    names.insert(names.end(), {"geocentric_velocity_hz", "doppler_velocity_hz"});
    if (shown.trueSky) names.insert(names.end(), {"true_sky_topocentric_hz", "true_sky_geocentric_hz"});
    if (shown.moon) names.insert(names.end(), {"moon_topocentric_hz", "moon_geocentric_hz", "moon_sun_hz"});
  } else {
    // The overview's Hz columns have no hours of their own: the lowest and highest hours stand
    // beside the Km/Hr columns.
    names.insert(names.end(), {"geocentric_velocity_hz", "doppler_lowest_hz", "doppler_highest_hz"});
    if (shown.trueSky) {
      names.insert(names.end(),
                   {"true_sky_geocentric_hz", "true_sky_topocentric_lowest_hz", "true_sky_topocentric_highest_hz"});
    }
    if (shown.moon)
      names.insert(names.end(), {"moon_geocentric_hz", "moon_topocentric_lowest_hz", "moon_topocentric_highest_hz"});
  }
}

}  // namespace

std::string ScanHeader(const CsvShown& shown, bool match, bool localTime) {
  const bool trueSky = shown.trueSky;
  std::vector<const char*> names = {"date", "hour", "utc"};
  if (localTime) names.push_back("local_time");
  names.insert(names.end(), kSiteNames.begin(), kSiteNames.end());
  for (const char* n : {"day", "sun_distance_au", "sun_declination_deg", "geocentric_distance_km",
                        "previous_distance_km", "geocentric_velocity_kmh", "acceleration_m_s2", "corrected_distance_km",
                        "corrected_distance_later_km", "corrected_velocity_kmh", "doppler_velocity_kmh"}) {
    names.push_back(n);
  }
  if (trueSky) names.insert(names.end(), {"true_sky_topocentric_kmh", "true_sky_geocentric_kmh"});
  AddMoonAndHzNames(names, shown, true);
  // The echo pair is named by match: the path from site 1 with several sites, the site's own echo
  // with one. The Moon and the frequency are not tested here, so echo is to be set together with
  // them.
  if (shown.echo && match) names.insert(names.end(), {"moon_path_kmh", "moon_path_hz"});
  if (shown.echo && !match) names.insert(names.end(), {"moon_echo_kmh", "moon_echo_hz"});
  if (match) names.push_back("match");
  return Header(names, shown.instant);
}

std::string OverviewHeader(const CsvShown& shown, bool match) {
  const bool trueSky = shown.trueSky;
  std::vector<const char*> names = {"date"};
  names.insert(names.end(), kSiteNames.begin(), kSiteNames.end());
  for (const char* n : {"sun_distance_au", "sun_declination_deg", "geocentric_velocity_kmh", "doppler_lowest_kmh",
                        "doppler_lowest_hour", "doppler_highest_kmh", "doppler_highest_hour"}) {
    names.push_back(n);
  }
  if (trueSky) {
    names.insert(names.end(),
                 {"true_sky_geocentric_kmh", "true_sky_topocentric_lowest_kmh", "true_sky_topocentric_lowest_hour",
                  "true_sky_topocentric_highest_kmh", "true_sky_topocentric_highest_hour"});
  }
  // The overview has no echo columns: shown.echo is not read here.
  AddMoonAndHzNames(names, shown, false);
  if (match) names.push_back("matched_hours");
  return Header(names, shown.instant);
}

}  // namespace heliovel
