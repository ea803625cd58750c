// The plot module (heliovel-plot): draws a PlotPicture as SVG with cairo. Built as its own
// shared module and loaded by the program only when a plot is drawn; it uses nothing of the
// program but the picture it is handed.
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "plot/draw/labels.h"
#include "plot/draw/picture.h"
#include "plot/draw/plain_picture_io.h"

namespace heliovel {
namespace {

namespace style = plot_style;

// SetColour: a colour of 0..255 components as the source.
void SetColour(cairo_t* cr, const style::Rgb& c) { cairo_set_source_rgb(cr, c.r / 255, c.g / 255, c.b / 255); }
void SetInk(cairo_t* cr) { cairo_set_source_rgb(cr, 0, 0, 0); }

// TextWidth: the advance of text in the current font (pixels).
double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

// ShowText: text with its baseline starting at (x, y).
void ShowText(cairo_t* cr, double x, double y, const std::string& text) {
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

void SetDash(cairo_t* cr, PlotLine line) {
  const double dash = style::kCurveDash;
  if (line == PlotLine::kSolid) cairo_set_dash(cr, nullptr, 0, 0);
  if (line == PlotLine::kDashed) cairo_set_dash(cr, &dash, 1, 0);
  if (line == PlotLine::kDotted) cairo_set_dash(cr, style::kCurveDots, 2, 0);
}

// A panel placed in pixels: its top and bottom rows and its values' rows.
struct PanelPlace {
  const PlotPanel* panel;
  double top;
  double bottom;

  double Y(double v) const {
    const PlotValueScale& s = panel->scale;
    return bottom - (v - s.low) / (s.high - s.low) * (bottom - top);
  }
};

// The picture being drawn: the frame's edges, the panels' places and the apsis labels' rows.
struct Canvas {
  cairo_t* cr;
  const PlotPicture& picture;
  PlotFrame frame;
  double labelsBottom = 0;         // the apsis labels' rows' bottom (row 0 lowest)
  std::vector<int> markerRows;     // [marker] the row of its label, -1: left out
  std::vector<double> markerLeft;  // [marker] its label's left edge
  std::vector<PanelPlace> panels;

  double X(double u) const { return PlotX(frame, u, picture.uStart, picture.uEnd); }
  double Top() const { return panels.front().top; }
  double Bottom() const { return panels.back().bottom; }
};

void DrawTitle(Canvas& c) {
  cairo_select_font_face(c.cr, style::kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_source_rgb(c.cr, 1, 1, 1);
  cairo_paint(c.cr);
  SetInk(c.cr);
  cairo_set_font_size(c.cr, style::kTitleFontSize);
  ShowText(c.cr, style::kTitleX, style::kTitleBaseline, c.picture.title);
}

// DrawLegendSymbol: an item's symbol at x on the row of baseline y.
void DrawLegendSymbol(cairo_t* cr, const PlotLegendItem& item, double x, double y) {
  const double lineY = y - style::kLegendLineRise;
  switch (item.kind) {
    case PlotLegendItem::kText:
      return;
    case PlotLegendItem::kShade:
    case PlotLegendItem::kSpan:
    case PlotLegendItem::kMatchBand:
    case PlotLegendItem::kBand: {
      const double alpha = item.kind == PlotLegendItem::kShade || item.kind == PlotLegendItem::kSpan ? 1
                           : item.kind == PlotLegendItem::kMatchBand ? style::kMatchBandAlpha
                                                                     : style::kBandAlpha;
      cairo_set_source_rgba(cr, item.colour.r / 255, item.colour.g / 255, item.colour.b / 255, alpha);
      cairo_rectangle(cr, x, y - style::kLegendShadeRise, style::kLegendShadeWidth, style::kLegendShadeHeight);
      cairo_fill(cr);
      return;
    }
    default:
      break;
  }
  SetColour(cr, item.colour);
  cairo_set_line_width(cr, item.kind == PlotLegendItem::kRealApsis || item.kind == PlotLegendItem::kClassicApsis
                               ? style::kApsisLineWidth
                               : style::kLegendLineWidth);
  const double dash = style::kLegendDash;
  if (item.kind == PlotLegendItem::kDashedLine) cairo_set_dash(cr, &dash, 1, 0);
  if (item.kind == PlotLegendItem::kDottedLine) cairo_set_dash(cr, style::kCurveDots, 2, 0);
  if (item.kind == PlotLegendItem::kClassicApsis) cairo_set_dash(cr, style::kApsisDash, 2, 0);
  cairo_move_to(cr, x, lineY);
  cairo_line_to(cr, x + style::kLegendLineLength, lineY);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// DrawLegend: the legend's items flowed in rows below the title, wrapped at the frame's right
// edge; gives the last row's baseline.
double DrawLegend(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_set_font_size(cr, style::kLegendFontSize);
  const std::vector<PlotLegendItem>& legend = c.picture.legend;
  std::vector<double> widths;
  for (const PlotLegendItem& item : legend) {
    const double symbol = item.kind == PlotLegendItem::kText ? 0 : style::kLegendSymbolWidth;
    widths.push_back(symbol + TextWidth(cr, item.text) + style::kLegendItemGap);
  }
  const std::vector<FlowPlace> places = FlowInRows(widths, c.frame.left, c.frame.right);
  double last = style::kLegendFirstBaseline;
  for (std::size_t i = 0; i < legend.size(); ++i) {
    const double y = style::kLegendFirstBaseline + places[i].row * style::kLegendRowHeight;
    const double symbol = legend[i].kind == PlotLegendItem::kText ? 0 : style::kLegendSymbolWidth;
    DrawLegendSymbol(cr, legend[i], places[i].left, y);
    SetInk(cr);
    ShowText(cr, places[i].left + symbol, y, legend[i].text);
    last = y;
  }
  return last;
}

// PlaceMarkerLabels: each apsis label beside its line in the first row with room; gives the
// rows used.
int PlaceMarkerLabels(Canvas& c) {
  cairo_set_font_size(c.cr, style::kLabelFontSize);
  std::vector<LabelSpan> spans;
  for (const PlotMarker& m : c.picture.markers) {
    const double width = TextWidth(c.cr, m.label);
    const double x = c.X(m.u);
    spans.push_back({LabelBeside(x, width, style::kApsisLabelGap, c.frame.left, c.frame.right), width, x});
    c.markerLeft.push_back(spans.back().left);
  }
  c.markerRows = PlaceLabels(spans, style::kApsisLabelRows, style::kApsisLabelGap);
  int rows = 0;
  for (int r : c.markerRows) rows = std::max(rows, r + 1);
  return rows;
}

// PlacePanels: the panels one over the other from top to the frame's bottom, by weight.
void PlacePanels(Canvas& c, double top) {
  const double bottom = style::kHeight - style::kFrameBottomMargin;
  double weights = 0;
  for (const PlotPanel& p : c.picture.panels) weights += p.weight;
  const double gaps = style::kPanelGap * static_cast<double>(c.picture.panels.size() - 1);
  double y = top;
  for (const PlotPanel& p : c.picture.panels) {
    const double height = std::round((bottom - top - gaps) * p.weight / weights);
    c.panels.push_back({&p, y, std::min(bottom, y + height)});
    y += height + style::kPanelGap;
  }
  c.panels.back().bottom = bottom;
}

void ClipTo(const Canvas& c, const PanelPlace& p) {
  cairo_rectangle(c.cr, c.frame.left, p.top, c.frame.right - c.frame.left, p.bottom - p.top);
  cairo_clip(c.cr);
}

// DrawShades: the matched spans over every panel, the deeper the larger their share.
void DrawShades(Canvas& c, const PanelPlace& p) {
  const style::Rgb& shade = style::kMatchShade;
  for (const PlotShade& s : c.picture.shades) {
    cairo_set_source_rgba(c.cr, shade.r / 255, shade.g / 255, shade.b / 255,
                          style::kMatchLeastAlpha + style::kMatchAlphaPerShare * s.share);
    cairo_rectangle(c.cr, c.X(s.u0), p.top, c.X(s.u1) - c.X(s.u0), p.bottom - p.top);
    cairo_fill(c.cr);
  }
}

// DrawSpans: the panel's matched spans between the hours, each at its true width.
void DrawSpans(Canvas& c, const PanelPlace& p) {
  const style::Rgb& shade = style::kSpanShade;
  cairo_set_source_rgba(c.cr, shade.r / 255, shade.g / 255, shade.b / 255, style::kSpanAlpha);
  for (const PlotSpan& s : p.panel->spans) {
    cairo_rectangle(c.cr, c.X(s.u0), p.top, c.X(s.u1) - c.X(s.u0), p.bottom - p.top);
    cairo_fill(c.cr);
  }
}

// DrawCrossings: a tick across the zero line at each crossing of the panel.
void DrawCrossings(Canvas& c, const PanelPlace& p) {
  if (p.panel->crossings.empty()) return;
  SetColour(c.cr, style::kSpanTickColour);
  cairo_set_line_width(c.cr, style::kSpanTickWidth);
  const double y = p.Y(0);
  for (double u : p.panel->crossings) {
    const double x = std::round(c.X(u)) + 0.5;
    cairo_move_to(c.cr, x, y - style::kSpanTickHalf);
    cairo_line_to(c.cr, x, y + style::kSpanTickHalf);
  }
  cairo_stroke(c.cr);
}

// DrawGrid: a grid line at every value step with its label left of the frame, a fainter one at
// every date tick, and the panel's match band about 0.
void DrawGrid(Canvas& c, const PanelPlace& p) {
  cairo_t* cr = c.cr;
  cairo_set_line_width(cr, style::kGridLineWidth);
  cairo_set_source_rgb(cr, style::kTimeGridGrey, style::kTimeGridGrey, style::kTimeGridGrey);
  for (const PlotDateTick& tick : c.picture.ticks) {
    const double px = std::round(c.X(tick.u)) + 0.5;
    cairo_move_to(cr, px, p.top);
    cairo_line_to(cr, px, p.bottom);
  }
  cairo_stroke(cr);
  cairo_set_font_size(cr, style::kLabelFontSize);
  for (const PlotGridLine& line : p.panel->grid) {
    const double py = std::round(p.Y(line.value)) + 0.5;
    cairo_set_source_rgb(cr, style::kGridGrey, style::kGridGrey, style::kGridGrey);
    cairo_move_to(cr, c.frame.left, py);
    cairo_line_to(cr, c.frame.right, py);
    cairo_stroke(cr);
    SetInk(cr);
    ShowText(cr, c.frame.left - style::kScaleLabelGap - TextWidth(cr, line.label), py + style::kScaleLabelDrop,
             line.label);
  }
  const double m = p.panel->matchKmh;
  if (m > 0) {
    const style::Rgb& band = style::kMatchBandColour;
    cairo_set_source_rgba(cr, band.r / 255, band.g / 255, band.b / 255, style::kMatchBandAlpha);
    cairo_rectangle(cr, c.frame.left, p.Y(m), c.frame.right - c.frame.left, std::max(1.0, p.Y(-m) - p.Y(m)));
    cairo_fill(cr);
  }
}

// BandEdge: the path along one edge of a run of ranges, each range flat over its hours.
void BandEdge(Canvas& c, const PanelPlace& p, const std::vector<PlotRange>& ranges, std::size_t from, std::size_t to,
              bool high, bool forward) {
  for (std::size_t n = 0; n < to - from; ++n) {
    const PlotRange& r = ranges[forward ? from + n : to - 1 - n];
    const double y = p.Y(high ? r.high : r.low);
    cairo_line_to(c.cr, c.X(forward ? r.u0 : r.u1), y);
    cairo_line_to(c.cr, c.X(forward ? r.u1 : r.u0), y);
  }
}

// DrawBands: every band, run by run of ranges that meet: filled with its edges, or its edges
// alone.
void DrawBands(Canvas& c, const PanelPlace& p) {
  cairo_t* cr = c.cr;
  cairo_set_line_width(cr, style::kBandEdgeWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  for (const PlotBand& band : p.panel->bands) {
    const style::Rgb& colour = style::kSiteColours[band.site % style::kSiteColourCount];
    const std::vector<PlotRange>& r = band.ranges;
    for (std::size_t from = 0, to = 0; from < r.size(); from = to) {
      to = from + 1;
      while (to < r.size() && r[to].u0 <= r[to - 1].u1) ++to;
      if (band.filled) {
        cairo_new_path(cr);
        BandEdge(c, p, r, from, to, true, true);
        BandEdge(c, p, r, from, to, false, false);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, colour.r / 255, colour.g / 255, colour.b / 255, style::kBandAlpha);
        cairo_fill_preserve(cr);
        SetColour(cr, colour);
        SetDash(cr, band.line);
        cairo_stroke(cr);
        continue;
      }
      SetColour(cr, colour);
      SetDash(cr, band.line);
      for (bool high : {true, false}) {
        cairo_new_path(cr);
        BandEdge(c, p, r, from, to, high, true);
        cairo_stroke(cr);
      }
    }
  }
  cairo_set_dash(cr, nullptr, 0, 0);
}

// KeptY: the row of a curve's point, moved by cairo's own unit (1/256 pixel) where cairo would
// otherwise drop it: on the point before it (q; a site's clock can give two passes of one
// instant, of the same true-sky value), or on one straight line with the two before it (p, q),
// so that the file keeps one point a value. Only q for the second point.
double KeptY(const double* p, const double* q, double x, double y) {
  auto fixed = [](double v) { return std::llround(v * 256); };
  const long long bx = fixed(x) - fixed(q[0]), by = fixed(y) - fixed(q[1]);
  if (bx == 0 && by == 0) return y + 1.0 / 256;
  if (p == nullptr) return y;
  const long long ax = fixed(q[0]) - fixed(p[0]), ay = fixed(q[1]) - fixed(p[1]);
  const bool sameWay = ax * by == bx * ay && ax * bx + ay * by > 0;
  return sameWay ? y + 1.0 / 256 : y;
}

// DrawCurves: every curve through its points.
void DrawCurves(Canvas& c, const PanelPlace& p) {
  cairo_t* cr = c.cr;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const PlotCurve& curve : p.panel->curves) {
    if (curve.points.empty()) continue;
    SetColour(cr, style::kSiteColours[curve.site % style::kSiteColourCount]);
    cairo_set_line_width(cr, curve.width);
    SetDash(cr, curve.line);
    cairo_new_path(cr);
    double before[2][2] = {};  // the two points before, the last one second
    for (std::size_t i = 0; i < curve.points.size(); ++i) {
      const double x = c.X(curve.points[i].u);
      double y = p.Y(curve.points[i].v);
      if (i > 0) y = KeptY(i > 1 ? before[0] : nullptr, before[1], x, y);
      cairo_line_to(cr, x, y);
      before[0][0] = before[1][0], before[0][1] = before[1][1];
      before[1][0] = x, before[1][1] = y;
    }
    if (curve.points.size() == 1) cairo_rel_line_to(cr, 0, 0);  // a single point still shows as a dot
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// DrawFrame: the panel's frame, on whole pixels.
void DrawFrame(Canvas& c, const PanelPlace& p) {
  SetInk(c.cr);
  cairo_set_line_width(c.cr, style::kFrameLineWidth);
  cairo_rectangle(c.cr, c.frame.left - 0.5, p.top - 0.5, c.frame.right - c.frame.left + 1, p.bottom - p.top + 1);
  cairo_stroke(c.cr);
}

// DrawPanel: one panel's parts, each over the ones before it, all but its frame and grid
// labels clipped to it.
void DrawPanel(Canvas& c, const PanelPlace& p) {
  cairo_save(c.cr);
  ClipTo(c, p);
  DrawShades(c, p);
  DrawSpans(c, p);
  cairo_restore(c.cr);
  DrawGrid(c, p);
  cairo_save(c.cr);
  ClipTo(c, p);
  DrawBands(c, p);
  DrawCurves(c, p);
  DrawCrossings(c, p);
  cairo_restore(c.cr);
  DrawFrame(c, p);
}

// DrawDateTicks: a tick below the last panel at each date, its label and the year under the
// first of each year; a label that would overlap the one before it is left out.
void DrawDateTicks(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_set_font_size(cr, style::kLabelFontSize);
  std::vector<LabelSpan> labels, years;
  for (const PlotDateTick& tick : c.picture.ticks) {
    const double px = std::round(c.X(tick.u)) + 0.5;
    const double w = TextWidth(cr, tick.label);
    labels.push_back({px - w / 2, w});
    const double y = tick.year.empty() ? 0 : TextWidth(cr, tick.year);
    years.push_back({px - y / 2, y});
  }
  const std::vector<int> labelRows = PlaceLabels(labels, 1, style::kLabelGap);
  // A year only where its date is shown; empty ones take no room.
  std::vector<LabelSpan> shownYears;
  std::vector<std::size_t> yearOf;
  for (std::size_t i = 0; i < years.size(); ++i) {
    if (labelRows[i] == 0 && years[i].width > 0) {
      shownYears.push_back(years[i]);
      yearOf.push_back(i);
    }
  }
  const std::vector<int> yearRows = PlaceLabels(shownYears, 1, style::kLabelGap);
  SetInk(cr);
  cairo_set_line_width(cr, style::kFrameLineWidth);
  for (std::size_t i = 0; i < c.picture.ticks.size(); ++i) {
    const double px = std::round(c.X(c.picture.ticks[i].u)) + 0.5;
    cairo_move_to(cr, px, c.Bottom());
    cairo_line_to(cr, px, c.Bottom() + style::kTickLength);
    cairo_stroke(cr);
    if (labelRows[i] == 0) ShowText(cr, labels[i].left, c.Bottom() + style::kDateLabelDrop, c.picture.ticks[i].label);
  }
  for (std::size_t j = 0; j < shownYears.size(); ++j) {
    if (yearRows[j] == 0)
      ShowText(cr, shownYears[j].left, c.Bottom() + style::kYearLabelDrop, c.picture.ticks[yearOf[j]].year);
  }
}

// DrawAxisTitles: the time axis's title centred below, each panel's value title turned up at
// its left.
void DrawAxisTitles(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_set_font_size(cr, style::kAxisTitleFontSize);
  SetInk(cr);
  const std::string& xTitle = c.picture.xTitle;
  ShowText(cr, (c.frame.left + c.frame.right) / 2 - TextWidth(cr, xTitle) / 2, style::kHeight - style::kXTitleRise,
           xTitle);
  for (const PanelPlace& p : c.panels) {
    const std::string& yTitle = p.panel->yTitle;
    cairo_save(cr);
    cairo_translate(cr, style::kYTitleX, (p.top + p.bottom) / 2 + TextWidth(cr, yTitle) / 2);
    cairo_rotate(cr, -M_PI / 2);
    ShowText(cr, 0, 0, yTitle);
    cairo_restore(cr);
  }
}

// DrawApsisMarkers: a line over every panel at each marker (solid for a real apsis, dashed for
// the classic one), its label in its row above the panels where it had room.
void DrawApsisMarkers(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_set_font_size(cr, style::kLabelFontSize);
  cairo_set_line_width(cr, style::kApsisLineWidth);
  for (std::size_t i = 0; i < c.picture.markers.size(); ++i) {
    const PlotMarker& marker = c.picture.markers[i];
    const style::Rgb& colour = marker.real ? style::kRealApsisColour : style::kApsisColour;
    // On a pixel's centre, so that the line keeps its full colour in one column.
    const double px = std::floor(c.X(marker.u)) + 0.5;
    SetColour(cr, colour);
    if (!marker.real) cairo_set_dash(cr, style::kApsisDash, 2, 0);
    const int row = c.markerRows[i];
    const double rowTop = c.labelsBottom - (row + 1) * style::kApsisLabelRowHeight;
    cairo_move_to(cr, px, row < 0 ? c.Top() : rowTop);
    cairo_line_to(cr, px, c.Bottom());
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (row >= 0) ShowText(cr, c.markerLeft[i], rowTop + style::kApsisLabelRowHeight - 3, marker.label);
  }
}

// Draw: the whole picture, each part over the ones before it.
void Draw(cairo_t* cr, const PlotPicture& picture) {
  Canvas c{cr, picture, PlotFrame{}, 0, {}, {}, {}};
  DrawTitle(c);
  const double legendEnd = DrawLegend(c) + style::kLegendToFrame;
  const int rows = PlaceMarkerLabels(c);
  c.labelsBottom = legendEnd + rows * style::kApsisLabelRowHeight;
  PlacePanels(c, std::floor(c.labelsBottom + (rows > 0 ? 4 : 0)));
  for (const PanelPlace& p : c.panels) DrawPanel(c, p);
  DrawDateTicks(c);
  DrawAxisTitles(c);
  DrawApsisMarkers(c);
}

// WriteToFile: cairo's output into the open file closure.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                  : CAIRO_STATUS_WRITE_ERROR;
}

std::string WriteSvg(const PlotPicture& picture, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return "cannot write '" + path + "': " + std::strerror(errno);
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(WriteToFile, file, style::kWidth, style::kHeight);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  Draw(cr, picture);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // Let go of cairo's and fontconfig's caches, so that a leak check sees nothing left.
  cairo_debug_reset_static_data();
  FcFini();
  const bool closed = std::fclose(file) == 0;
  if (status != CAIRO_STATUS_SUCCESS) return "cannot write '" + path + "': " + cairo_status_to_string(status);
  if (!closed) return "cannot write '" + path + "': " + std::strerror(errno);
  return {};
}

}  // namespace
}  // namespace heliovel

namespace heliovel {
// The entry below is defined under the name the program looks up.
inline constexpr bool kEntryMatches = std::string_view(HELIOVEL_PLOT_ENTRY) == "heliovel_write_plot_svg_4";
}  // namespace heliovel

extern "C" __attribute__((visibility("default"))) int heliovel_write_plot_svg_4(const HeliovelPlotPicture* picture,
                                                                                const char* path, char* error,
                                                                                std::size_t errorSize) {
  static_assert(heliovel::kEntryMatches);
  std::string reason;
  try {
    if (picture->version != HELIOVEL_PLOT_PICTURE_VERSION || picture->size != sizeof(HeliovelPlotPicture)) {
      reason = "the plot module is of another version than the program";
    } else {
      reason = heliovel::WriteSvg(heliovel::FromPlain(*picture), path);
    }
  } catch (const std::exception& e) {
    reason = std::string("cannot draw the plot: ") + e.what();
  }
  if (reason.empty()) return 0;
  std::snprintf(error, errorSize, "%s", reason.c_str());
  return 1;
}
