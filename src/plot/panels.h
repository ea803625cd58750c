#pragma once
// The plot's panels from a window's figures: the time axis in UTC, the velocity panel (each
// site's classic Doppler velocity, its true-sky and Moon changes where computed) and the
// difference panel (each site's Doppler velocity minus site 1's at the same UTC instant, the
// band of the match and the matched spans). A short window shows every hour (a scan) or every
// day's highest and lowest (an overview) as curves; a long one the range of each day (or of
// whole days a pixel column) as bands.
#include <cstddef>
#include <string>
#include <vector>

#include "figures/window.h"
#include "plot/draw/picture.h"

namespace heliovel {

// The time axis: u in hours from 00:00 UTC of the window's first date.
struct PlotTimeAxis {
  long long originDay = 0;  // the first date, days from 1970-01-01
  double uStart = 0;        // the first pass's start of any site
  double uEnd = 1;          // the last pass's end of any site
  bool ranges = false;      // a long window, drawn as ranges
  double bucketHours = 24;  // the width of a range

  // U: the start (hours) of pass i of site s of w.
  double U(const WindowFigures& w, std::size_t s, std::size_t i) const;
};

// ScalePanel: the panel's scale (in about steps steps) around every value of its curves and
// bands and its match band; a panel with none gets 0.
void ScalePanel(PlotPanel& panel, double steps);

// VelocityPanelTitle: the velocity panel's title for the figures it shows.
std::string VelocityPanelTitle(bool trueSky, bool moon);

// ChooseTimeAxis: the axis of w (at least one site with passes): ranges beyond
// kRangesAfterDays days, buckets of whole days no more than `columns` (the frame's width).
PlotTimeAxis ChooseTimeAxis(const WindowFigures& w, double columns);

// VelocityPanel: the velocity panel of w on axis (scan: hour passes, else the overview's
// days), its scale around everything it shows.
PlotPanel VelocityPanel(const WindowFigures& w, bool scan, const PlotTimeAxis& axis);

// The difference panel and the matched spans (two sites or more).
struct PlotDifferences {
  PlotPanel panel;
  std::vector<PlotShade> shades;
};

// Differences: for every pass of site 1, every other site's pass that begins at the same UTC
// instant: its Doppler velocity minus site 1's (km/h), and whether all sites lie within
// w.matchKmh of each other (a site without a pass at that instant: no match). A scan's short
// window shades each matched hour; otherwise the share of matched hours of each day (or
// range).
PlotDifferences Differences(const WindowFigures& w, bool scan, const PlotTimeAxis& axis);

}  // namespace heliovel
