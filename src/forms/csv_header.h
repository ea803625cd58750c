#pragma once
// The CSV's header rows: a scan's and an overview's column names, in the order of their fields,
// for the figures shown.
#include <optional>
#include <string>

namespace heliovel {

// What the rows show beyond the classic figures.
struct CsvShown {
  bool trueSky = false;
  bool moon = false;
  std::optional<double> freqMhz;  // an _hz column for each velocity the text form shows
  bool instant = false;           // the sky's figures are rates at the rows' instants (--rate instant)
  bool echo = false;              // the Moon echo's two columns (--echo: with the Moon and freqMhz)
};

// ScanHeader: a scan's header row (match: with two sites or more; localTime: some site names a
// zone); OverviewHeader: an overview's. Each ended by CR LF.
std::string ScanHeader(const CsvShown& shown, bool match, bool localTime);
std::string OverviewHeader(const CsvShown& shown, bool match);

}  // namespace heliovel
