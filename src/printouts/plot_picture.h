#pragma once
// What the plot shows, worked out without any drawing library: the curves, the legend's
// words, the value scale, the date ticks and the apsis markers. The drawing module (cairo,
// loaded only when a plot is drawn) lays these out in pixels and draws them; it sees nothing
// else of the program. Pixel positions along the time axis are slot positions u: slot i (an
// hour pass of a scan, a day of an overview) has its point at u = i + 0.5.
#include <cstddef>
#include <string>
#include <vector>

#include "printouts/plot_style.h"

namespace heliovel {

// The plot area in pixels; its frame is drawn on these lines. The top moves down below the
// legend when the picture is drawn.
struct PlotFrame {
  double left = plot_style::kFrameLeft;
  double top = plot_style::kFrameTop;
  double right = plot_style::kWidth - plot_style::kFrameRightMargin;
  double bottom = plot_style::kHeight - plot_style::kFrameBottomMargin;
};

// PlotX: the pixel column of slot position u for a window of `slots` slots spread evenly
// over the frame, so slot i covers the columns from PlotX(i) to PlotX(i + 1).
inline double PlotX(const PlotFrame& frame, double u, std::size_t slots) {
  return frame.left + u / static_cast<double>(slots) * (frame.right - frame.left);
}

// A curve: one value a slot (km/h), in its site's colour, solid or dashed.
struct PlotCurve {
  std::size_t site = 0;
  bool dashed = false;
  std::vector<double> values;
};

struct PlotLegendItem {
  enum Kind { kLine, kDashedLine, kShade, kMarker, kText } kind = kText;
  plot_style::Rgb colour{0, 0, 0};
  std::string text;
};

// The vertical scale: from low to high (km/h) in steps of step, with a grid line and label
// at every step.
struct PlotValueScale {
  double low = 0;
  double high = 0;
  double step = 1;
};
struct PlotGridLine {
  double value = 0;  // km/h
  std::string label;
};

// A date tick at a day's first point: its month (and day) label, and the year below it at
// the first tick of each year (empty otherwise).
struct PlotDateTick {
  double u = 0;
  std::string label;
  std::string year;
};

// A perihelion or aphelion marker at slot position u.
struct PlotMarker {
  double u = 0;
  std::string label;
};

struct PlotPicture {
  std::string title;
  std::vector<PlotLegendItem> legend;
  std::size_t slots = 1;
  std::vector<PlotCurve> curves;
  bool fullShade = true;       // a scan's hours: matched or not; an overview's days: by share
  std::vector<double> matched;  // [slot] share of matched hours, 0 to 1; empty: no shading
  PlotValueScale scale;
  std::vector<PlotGridLine> grid;
  std::vector<PlotDateTick> ticks;
  std::string xTitle;
  std::string yTitle;
  std::vector<PlotMarker> markers;
};

// The drawing module's entry point, looked up by this name: draws picture into the SVG file
// at path (created or truncated); gives 0, or 1 with the reason the file could not be written
// in error (errorSize bytes, ended by a NUL). Nothing the module allocates crosses over, and
// nothing is thrown across. The name carries a number that changes whenever PlotPicture
// does, so that a module from another build is refused instead of misread.
inline constexpr char kPlotModuleEntry[] = "heliovel_write_plot_svg_1";
using PlotModuleEntry = int (*)(const PlotPicture& picture, const char* path, char* error, std::size_t errorSize);

}  // namespace heliovel
