#pragma once
// The plot module's boundary in plain C types: what the picture holds (picture.h), as arrays
// of plain structs that point into the program's own picture, so that the program and the
// module share no C++ object whatever runtime each was built with. The version number is in
// the entry's name and in the struct; a module of another version is refused by its name.
#include <stddef.h>
#include <stdint.h>

extern "C" {

// Text as bytes and their number (not ended by a NUL).
struct HeliovelPlotText {
  const char* bytes;
  size_t size;
};
struct HeliovelPlotPoint {
  double u, v;
};
struct HeliovelPlotCurve {
  size_t site;
  int32_t line;  // PlotLine
  double width;
  const HeliovelPlotPoint* points;
  size_t pointCount;
};
struct HeliovelPlotRange {
  double u0, u1, low, high;
};
struct HeliovelPlotBand {
  size_t site;
  int32_t line;  // PlotLine
  int32_t filled;
  const HeliovelPlotRange* ranges;
  size_t rangeCount;
};
struct HeliovelPlotLegendItem {
  int32_t kind;  // PlotLegendItem::Kind
  double r, g, b;
  HeliovelPlotText text;
};
struct HeliovelPlotGridLine {
  double value;
  HeliovelPlotText label;
};
struct HeliovelPlotPanel {
  double weight;
  double low, high, step;  // the value scale
  const HeliovelPlotGridLine* grid;
  size_t gridCount;
  HeliovelPlotText yTitle;
  const HeliovelPlotBand* bands;
  size_t bandCount;
  const HeliovelPlotCurve* curves;
  size_t curveCount;
  double matchKmh;
  const HeliovelPlotRange* spans;  // u0 and u1 of each span (low and high unused)
  size_t spanCount;
  const double* crossings;
  size_t crossingCount;
};
struct HeliovelPlotDateTick {
  double u;
  HeliovelPlotText label;
  HeliovelPlotText year;
};
struct HeliovelPlotShade {
  double u0, u1, share;
};
struct HeliovelPlotMarker {
  double u;
  int32_t real;
  HeliovelPlotText label;
};

#define HELIOVEL_PLOT_PICTURE_VERSION 4
struct HeliovelPlotPicture {
  uint32_t version;  // HELIOVEL_PLOT_PICTURE_VERSION
  uint32_t size;     // sizeof(HeliovelPlotPicture)
  HeliovelPlotText title;
  const HeliovelPlotLegendItem* legend;
  size_t legendCount;
  double uStart, uEnd;
  const HeliovelPlotPanel* panels;
  size_t panelCount;
  const HeliovelPlotShade* shades;
  size_t shadeCount;
  const HeliovelPlotDateTick* ticks;
  size_t tickCount;
  HeliovelPlotText xTitle;
  const HeliovelPlotMarker* markers;
  size_t markerCount;
};

// The module's entry point, looked up by this name: draws picture into the SVG file at path
// (created or truncated); gives 0, or 1 with the reason in error (errorSize bytes, ended by a
// NUL). Nothing is thrown across and nothing allocated crosses over.
#define HELIOVEL_PLOT_ENTRY "heliovel_write_plot_svg_4"
typedef int (*HeliovelPlotEntry)(const HeliovelPlotPicture* picture, const char* path, char* error, size_t errorSize);
}
