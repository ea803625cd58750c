#pragma once
// The CSV form of a printout for scripts, written a run of days at a time.
#include <optional>
#include <string>
#include <string_view>

#include "printouts/printout.h"
#include "printouts/row_pick.h"
#include "printouts/text_form.h"
#include "printouts/window_source.h"

namespace heliovel {

// WriteCsv: RFC 4180 text (CR LF line ends, a header row), one row per site and hour (scan)
// or per site and day (overview), every number in the shortest form that reads back to the
// same double (Inf, -Inf and NaN for values that are not numbers), to put in order; false at
// the first put that fails. With freqMhz, an _hz column for each velocity the text form shows
// (DopplerShiftHz); with pick (kind kNow: a scan's rows), only the rows it chooses.
bool WriteCsv(const WindowSource& source, PrintoutKind kind, const TextPut& put,
              std::optional<double> freqMhz = std::nullopt, const RowPick* pick = nullptr);

// CsvForm: the same for a printout held in memory.
std::string CsvForm(const Printout& p);

// ShortestText: the shortest decimal text that reads back to v exactly; Inf, -Inf or NaN.
std::string ShortestText(double v);
// CsvField: text quoted as RFC 4180 asks when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);

}  // namespace heliovel
