#pragma once
// The picture of a printout: the Doppler velocity of every site over the window, drawn as
// SVG with cairo.
#include <cstddef>
#include <string>

#include "printouts/layout.h"

namespace heliovel {

// The picture's size in pixels (the SVG's document unit is the pixel).
inline constexpr double kPlotWidth = 1000;
inline constexpr double kPlotHeight = 600;

// The plot area in pixels; its frame is drawn on these lines.
struct PlotFrame {
  double left = 80;
  double top = 80;
  double right = kPlotWidth - 24;
  double bottom = kPlotHeight - 64;
};

// PlotX: the pixel column of slot position u for a window of `slots` slots spread evenly
// over the frame. A slot is an hour pass (scan) or a day (overview); the point of slot i
// lies at u = i + 0.5, so slot i covers the columns from PlotX(i) to PlotX(i + 1).
double PlotX(const PlotFrame& frame, double u, std::size_t slots);

// PlotAvailable: the program was built with cairo, so that WritePlot can draw.
bool PlotAvailable();

// WritePlot: draws the printout into the SVG file at path (created or truncated); returns
// an empty text, or the reason the file could not be written.
std::string WritePlot(const Printout& p, const std::string& path);

}  // namespace heliovel
