#pragma once
// What the plot shows, worked out without any drawing library: the panels with their curves
// and bands, the legend's words, the value scales, the time ticks and the apsis markers. The
// drawing module (cairo, loaded only when a plot is drawn) lays these out in pixels and draws
// them; it sees nothing else of the program. Positions along the time axis are u, hours of UTC
// from 00:00 UTC of the window's first date; the axis runs from uStart to uEnd.
#include <cstddef>
#include <string>
#include <vector>

#include "plot/draw/style.h"

namespace heliovel {

// The plot area's left and right edges and the picture's height for its panels, in pixels.
// The drawing module places the panels' tops and bottoms below the legend.
struct PlotFrame {
  double left = plot_style::kFrameLeft;
  double right = plot_style::kWidth - plot_style::kFrameRightMargin;
};

// PlotX: the pixel column of u (hours) on an axis from uStart to uEnd over the frame.
inline double PlotX(const PlotFrame& frame, double u, double uStart, double uEnd) {
  return frame.left + (u - uStart) / (uEnd - uStart) * (frame.right - frame.left);
}

enum class PlotLine { kSolid, kDashed, kDotted };

// A point of a curve: at u (hours), value v (km/h).
struct PlotPoint {
  double u = 0;
  double v = 0;
};

// A curve through its points, in its site's colour.
struct PlotCurve {
  std::size_t site = 0;
  PlotLine line = PlotLine::kSolid;
  double width = plot_style::kCurveLineWidth;
  std::vector<PlotPoint> points;
};

// The lowest and highest value (km/h) over the hours from u0 to u1.
struct PlotRange {
  double u0 = 0;
  double u1 = 0;
  double low = 0;
  double high = 0;
};

// A band through consecutive ranges, in its site's colour: filled with its edges drawn, or its
// two edges alone (dashed or dotted). Ranges that do not meet (u1 of one below u0 of the next)
// break the band.
struct PlotBand {
  std::size_t site = 0;
  PlotLine line = PlotLine::kSolid;
  bool filled = true;
  std::vector<PlotRange> ranges;
};

struct PlotLegendItem {
  enum Kind {
    kLine,
    kDashedLine,
    kDottedLine,
    kShade,
    kMatchBand,
    kBand,
    kRealApsis,
    kClassicApsis,
    kText,
    kSpan
  } kind = kText;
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

// A matched span between the hours, from u0 to u1 (hours), shaded where it is wider than a
// pixel.
struct PlotSpan {
  double u0 = 0;
  double u1 = 0;
};

// A panel over the full time axis: its share of the panels' height, its scale, its curves and
// bands, and a band of +-matchKmh about 0 when matchKmh > 0.
struct PlotPanel {
  double weight = 1;
  PlotValueScale scale;
  std::vector<PlotGridLine> grid;
  std::string yTitle;
  std::vector<PlotBand> bands;
  std::vector<PlotCurve> curves;
  double matchKmh = 0;
  std::vector<PlotSpan> spans;    // the difference panel's matched spans between the hours
  std::vector<double> crossings;  // and their crossings (u, hours), a tick each on the zero line
};

// A time tick at 00:00 UTC of a date: its month (and day) label, and the year below it at the
// first tick of each year (empty otherwise).
struct PlotDateTick {
  double u = 0;
  std::string label;
  std::string year;
};

// A matched span from u0 to u1: the share (0 to 1) of its hours at which the sites match.
struct PlotShade {
  double u0 = 0;
  double u1 = 0;
  double share = 1;
};

// A perihelion or aphelion at u: the real one (the true sky's) or the classic model's (site 1's
// sign change). Labels are placed in the order of the markers, first come first placed.
struct PlotMarker {
  double u = 0;
  bool real = false;
  std::string label;
};

struct PlotPicture {
  std::string title;
  std::vector<PlotLegendItem> legend;
  double uStart = 0;
  double uEnd = 1;
  std::vector<PlotPanel> panels;  // the velocities, then (with two sites or more) the differences
  std::vector<PlotShade> shades;  // in every panel, under everything else
  std::vector<PlotDateTick> ticks;
  std::string xTitle;
  std::vector<PlotMarker> markers;
};

}  // namespace heliovel
