#pragma once
// `heliovel matches`: the spans of a window during which the sites' velocities match, a row
// each, in the text form, CSV or JSON Lines, and on the printer.
#include <optional>
#include <string>

#include "commands/request.h"
#include "figures/civil_date.h"
#include "forms/printout.h"

namespace heliovel {

// RunMatches: the printout of request (checked; kind kMatches) over first to last (UTC
// dates), on standard output and, with --printer, on the printer (printerTimeout seconds);
// --plot is drawn by the caller. Returns the exit status: 0 done, 1 an output failed, 2 a
// window without passes (reported).
int RunMatches(const PrintoutRequest& request, const CivilDate& first, const CivilDate& last, double printerTimeout);

// TallyMatchSpans: the matched spans of a scan's or overview's window (first to last, UTC
// days) counted for its notes and its end: those of request's --match and --match-on; nothing
// with fewer than two sites or a band of 0.
std::optional<SpanTally> TallyMatchSpans(const PrintoutRequest& request, const CivilDate& first, const CivilDate& last);

}  // namespace heliovel
