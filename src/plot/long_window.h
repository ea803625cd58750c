#pragma once
// A long window's plot drawn as the window is computed: every pass goes into the ranges of its
// day (or of whole days a pixel column) as it comes, the other sites' passes are paired with
// site 1's at the same UTC instant over a rolling day or two, and site 1's sign changes are
// kept as markers, so that the plot holds its picture, not its window's passes.
#include <vector>

#include "figures/civil_date.h"
#include "figures/kinds.h"
#include "figures/window_source.h"
#include "plot/apsides.h"
#include "plot/panels.h"

namespace heliovel {

struct LongWindowPanels {
  PlotPanel velocities;
  PlotDifferences differences;  // with two sites or more
  std::vector<ClassicApsisAt> apsides;
};

// LongTimeAxis: the ranges' axis of the window first to last of sites (as ChooseTimeAxis
// gives it for their figures), from the first and the last day's passes alone.
PlotTimeAxis LongTimeAxis(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last,
                          double columns);

// PlotLongWindow: the panels of source (paired by zone clock, its window longer than
// kRangesAfterDays days) on axis, from one pass over it: the velocity bands of every site
// (classic, true sky and Moon as computed), the differences from site 1 and the matched
// share of each range, and site 1's classic apsides.
LongWindowPanels PlotLongWindow(const WindowSource& source, const PlotTimeAxis& axis);

}  // namespace heliovel
