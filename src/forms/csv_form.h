#pragma once
// The CSV form of a printout for scripts, written a run of days at a time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figures/window_source.h"
#include "forms/printout.h"
#include "forms/row_pick.h"
#include "forms/text_form.h"

namespace heliovel {

// WriteCsv: RFC 4180 text (CR LF line ends, a header row), one row per site and hour (scan)
// or per site and day (overview), every number in the shortest form that reads back to the
// same double (Inf, -Inf and NaN for values that are not numbers), to put in order; false at
// the first put that fails. A scan row gives the site's zone-clock date and hour, the row's
// UTC instant (ISO 8601) and, when a site of siteSpecs names a time zone, a local_time column
// (that site's civil time of the instant with its offset; empty for the others). A site
// without a pass at an instant (paired by UTC instant) has a row of empty fields but the
// instant and the site's own. The columns: date,hour,utc[,local_time], the site's, the
// classic figures, [true_sky_*], [moon_*], [*_hz, with freqMhz: one for each velocity the
// text form shows (DopplerShiftHz), in the same order], [match, with two sites or more]. With
// pick (kind kNow: a scan's rows), only the rows it chooses. With echo (a scan's, with the Moon
// and freqMhz) two columns before match: one site moon_echo_kmh and moon_echo_hz, its own Moon
// echo (twice its topocentric figure); more sites moon_path_kmh and moon_path_hz, on each row
// the path from site 1 by way of the Moon to the row's site (empty on site 1's rows).
bool WriteCsv(const WindowSource& source, PrintoutKind kind, const TextPut& put,
              std::optional<double> freqMhz = std::nullopt, const std::vector<SiteSpec>& siteSpecs = {},
              const RowPick* pick = nullptr, bool echo = false);

// CsvForm: the same for a printout held in memory.
std::string CsvForm(const Printout& p);

// ShortestText: the shortest decimal text that reads back to v exactly; Inf, -Inf or NaN.
std::string ShortestText(double v);
// CsvField: text quoted as RFC 4180 asks when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);

}  // namespace heliovel
