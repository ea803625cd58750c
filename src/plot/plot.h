#pragma once
// The picture of a printout: the Doppler velocity of every site over the window, drawn as
// SVG. The drawing itself is a separate module (heliovel-plot, with cairo), loaded only when
// a plot is drawn, so that runs without a plot never load cairo and its libraries.
#include <string>

#include "figures/window_source.h"
#include "forms/printout.h"
#include "plot/draw/picture.h"

namespace heliovel {

// PlotAvailable: the program was built with the plot module, so that WritePlot can draw.
bool PlotAvailable();

// MakePlotPicture: what the plot of p shows (curves, legend, scale, ticks, markers).
PlotPicture MakePlotPicture(const Printout& p);

// PlotHoldsWindow: a plot of a window of days days is made from its figures held in memory
// (MakePlotPicture); a longer one, drawn as ranges, from one pass over the window
// (MakeLongPlotPicture), so that it holds its picture, not the window's passes.
bool PlotHoldsWindow(std::size_t days);

// MakeLongPlotPicture: the plot of printout p's kind over the window of source (paired by
// zone clock; p.figures unused).
PlotPicture MakeLongPlotPicture(const Printout& p, const WindowSource& source);

// WritePlot: draws the picture, or the printout's, into the SVG file at path (created or
// truncated); returns an empty text, or the reason the plot could not be drawn or the file
// not written.
std::string WritePlot(const PlotPicture& picture, const std::string& path);
std::string WritePlot(const Printout& p, const std::string& path);

}  // namespace heliovel
