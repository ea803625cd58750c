#pragma once
// `heliovel now`: the figures of the hour that is running, for each site of the request, as
// the rows of an hourly scan of that hour.
#include <optional>
#include <string>
#include <vector>

#include "commands/request.h"
#include "doppler/observer_site.h"
#include "forms/row_pick.h"

namespace heliovel {

// NowUtcSeconds: the instant of `now`, seconds since 1970-01-01 00:00 UTC: SOURCE_DATE_EPOCH
// when the environment sets it to a number ParseSourceDateEpoch takes, else the system clock
// (with a one-line warning on standard error, once per run, for any other value).
long long NowUtcSeconds();

// The window `now` computes around an instant: two days either side of its UTC date, enough
// for any zone clock (at most 24 hours and the daylight hour from UTC).
struct NowWindow {
  CivilDate first;
  CivilDate last;
};
NowWindow NowWindowOf(long long utcSeconds);

// PickNow: for each site (latitude, longitude, elevation set) the pass of window w whose
// zone clock hour holds the instant utcSeconds: from its UTC start (ZoneClockInstant) to an
// hour later; the first such pass, or the last one begun before the instant if none holds it.
RowPick PickNow(const std::vector<ObserverSite>& sites, const NowWindow& w, long long utcSeconds);

// The window `now` computes and the rows it shows of it. With two sites or more the rows are
// paired at the same UTC instant, as the scan pairs them: the window is the instant's UTC
// date, and the row that of the UTC hour holding the instant, every site's pass that begins
// then. A single site's row is its pass whose zone clock hour holds the instant (PickNow), out
// of NowWindowOf's days.
struct NowRows {
  NowWindow window;
  RowPick pick;
};
NowRows NowRowsOf(const std::vector<ObserverSite>& sites, long long utcSeconds);

// NowText: the text form or the CSV (as request's format asks) of the hour holding utcSeconds.
std::string NowText(const PrintoutRequest& request, long long utcSeconds);

// RepaintedBlock: the escapes that take the cursor back to the first line of a block of
// `lines` lines just written (from the line under it) and erase from there, then text. A
// block taller than the terminal has lost its top to the scrollback: the screen is cleared
// instead.
std::string RepaintedBlock(std::size_t lines, const std::string& text);

// RunNow: request (kind kNow, already checked) printed as its format asks; with --watch at a
// terminal, painted again in place each time the hour changes until a break. Returns the exit
// status (0 done or ended by the break key, 1 an output failed).
int RunNow(const PrintoutRequest& request);

}  // namespace heliovel
