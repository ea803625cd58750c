#pragma once
// The text form's columns: a scan's (each site's clock, classic, true-sky and Moon blocks) and an
// overview's (each site's midnight and extremes blocks), with their Hz columns.
#include <cstddef>
#include <optional>
#include <vector>

#include "forms/text_table.h"
#include "sites/local_time.h"

namespace heliovel {

// What the columns show beyond the classic figures.
struct Shown {
  bool trueSky = false;
  bool moon = false;
  bool hz = false;    // an Hz column beside each velocity
  bool echo = false;  // the Moon echo's block (with the Moon and Hz columns)
};

// ScanTable: the scan's table of sites sites (paired by UTC instant when byInstant; local: each
// site's time zone's clock, if it names one): per site its clock columns and classic figures,
// the true sky's and the Moon's when shown.
Table ScanTable(std::size_t sites, const Shown& shown, bool byInstant,
                const std::vector<std::optional<LocalClock>>& local);

// OverviewTable: the overview's table: per site the midnight figures and the day's extremes.
Table OverviewTable(std::size_t sites, const Shown& shown, bool byInstant);

}  // namespace heliovel
