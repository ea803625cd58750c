// The plot module (heliovel-plot): draws a PlotPicture as SVG with cairo. Built as its own
// shared module and loaded by the program only when a plot is drawn; it uses nothing of the
// program but the picture it is handed.
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "printouts/plot_picture.h"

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

// The picture being drawn and the frame its values are placed in.
struct Canvas {
  cairo_t* cr;
  const PlotPicture& picture;
  PlotFrame frame;

  double X(double u) const { return PlotX(frame, u, picture.slots); }
  double Y(double v) const {
    const PlotValueScale& s = picture.scale;
    return frame.bottom - (v - s.low) / (s.high - s.low) * (frame.bottom - frame.top);
  }
};

void DrawTitle(Canvas& c) {
  cairo_select_font_face(c.cr, style::kFontFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_source_rgb(c.cr, 1, 1, 1);
  cairo_paint(c.cr);
  SetInk(c.cr);
  cairo_set_font_size(c.cr, style::kTitleFontSize);
  ShowText(c.cr, style::kTitleX, style::kTitleBaseline, c.picture.title);
}

// DrawLegend: the legend's items in rows below the title, wrapped at the frame's right edge;
// moves the frame's top below the last row.
void DrawLegend(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_set_font_size(cr, style::kLegendFontSize);
  double x = c.frame.left;
  double y = style::kLegendFirstBaseline;
  for (const PlotLegendItem& item : c.picture.legend) {
    const double symbol = item.kind == PlotLegendItem::kText ? 0 : style::kLegendSymbolWidth;
    const double width = symbol + TextWidth(cr, item.text) + style::kLegendItemGap;
    if (x + width > c.frame.right && x > c.frame.left) {
      x = c.frame.left;
      y += style::kLegendRowHeight;
    }
    SetColour(cr, item.colour);
    if (item.kind == PlotLegendItem::kText) {
      // Words alone.
    } else if (item.kind == PlotLegendItem::kShade) {
      cairo_rectangle(cr, x, y - style::kLegendShadeRise, style::kLegendShadeWidth, style::kLegendShadeHeight);
      cairo_fill(cr);
    } else {
      cairo_set_line_width(cr, style::kLegendLineWidth);
      const double dash = style::kLegendDash;
      cairo_set_dash(cr, &dash, item.kind == PlotLegendItem::kLine ? 0 : 1, 0);
      cairo_move_to(cr, x, y - style::kLegendLineRise);
      cairo_line_to(cr, x + style::kLegendLineLength, y - style::kLegendLineRise);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    SetInk(cr);
    ShowText(cr, x + symbol, y, item.text);
    x += width;
  }
  c.frame.top = std::floor(y + style::kLegendToFrame);
}

// DrawMatchShading: the matched spans, under everything else; a day of the overview is the
// deeper the more of its hours match.
void DrawMatchShading(Canvas& c) {
  const std::vector<double>& matched = c.picture.matched;
  const style::Rgb& shade = style::kMatchShade;
  for (std::size_t i = 0; i < matched.size();) {
    if (matched[i] == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < matched.size() && matched[j] == matched[i]) ++j;
    cairo_set_source_rgba(c.cr, shade.r / 255, shade.g / 255, shade.b / 255,
                          c.picture.fullShade ? 1.0 : style::kMatchLeastAlpha + style::kMatchAlphaPerShare * matched[i]);
    cairo_rectangle(c.cr, c.X(static_cast<double>(i)), c.frame.top,
                    c.X(static_cast<double>(j)) - c.X(static_cast<double>(i)), c.frame.bottom - c.frame.top);
    cairo_fill(c.cr);
    i = j;
  }
}

// DrawValueGrid: a grid line across the frame at every step, its label left of the frame.
void DrawValueGrid(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_set_line_width(cr, style::kGridLineWidth);
  cairo_set_font_size(cr, style::kLabelFontSize);
  for (const PlotGridLine& line : c.picture.grid) {
    const double py = std::round(c.Y(line.value)) + 0.5;
    cairo_set_source_rgb(cr, style::kGridGrey, style::kGridGrey, style::kGridGrey);
    cairo_move_to(cr, c.frame.left, py);
    cairo_line_to(cr, c.frame.right, py);
    cairo_stroke(cr);
    SetInk(cr);
    ShowText(cr, c.frame.left - style::kScaleLabelGap - TextWidth(cr, line.label), py + style::kScaleLabelDrop,
             line.label);
  }
}

// DrawDateTicks: a tick below the frame with its date, and the year under the first of each.
void DrawDateTicks(Canvas& c) {
  cairo_t* cr = c.cr;
  for (const PlotDateTick& tick : c.picture.ticks) {
    const double px = std::round(c.X(tick.u)) + 0.5;
    SetInk(cr);
    cairo_move_to(cr, px, c.frame.bottom);
    cairo_line_to(cr, px, c.frame.bottom + style::kTickLength);
    cairo_stroke(cr);
    ShowText(cr, px - TextWidth(cr, tick.label) / 2, c.frame.bottom + style::kDateLabelDrop, tick.label);
    if (!tick.year.empty()) {
      ShowText(cr, px - TextWidth(cr, tick.year) / 2, c.frame.bottom + style::kYearLabelDrop, tick.year);
    }
  }
}

// DrawAxisTitles: the time axis's title centred below, the value axis's turned up at the left.
void DrawAxisTitles(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_set_font_size(cr, style::kAxisTitleFontSize);
  const std::string& xTitle = c.picture.xTitle;
  ShowText(cr, (c.frame.left + c.frame.right) / 2 - TextWidth(cr, xTitle) / 2, style::kHeight - style::kXTitleRise,
           xTitle);
  cairo_save(cr);
  const std::string& yTitle = c.picture.yTitle;
  cairo_translate(cr, style::kYTitleX, (c.frame.top + c.frame.bottom) / 2 + TextWidth(cr, yTitle) / 2);
  cairo_rotate(cr, -M_PI / 2);
  ShowText(cr, 0, 0, yTitle);
  cairo_restore(cr);
}

// DrawApsisMarkers: a dashed line over the frame's height at each marker, its label beside
// it (to its left where it would pass the frame's right edge).
void DrawApsisMarkers(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_set_font_size(cr, style::kLabelFontSize);
  for (const PlotMarker& marker : c.picture.markers) {
    const double px = c.X(marker.u);
    SetColour(cr, style::kApsisColour);
    cairo_set_dash(cr, style::kApsisDash, 2, 0);
    cairo_set_line_width(cr, style::kApsisLineWidth);
    cairo_move_to(cr, px, c.frame.top);
    cairo_line_to(cr, px, c.frame.bottom);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    const double width = TextWidth(cr, marker.label);
    const double gap = style::kApsisLabelGap;
    ShowText(cr, px + gap + width > c.frame.right ? px - gap - width : px + gap, c.frame.top + style::kApsisLabelDrop,
             marker.label);
  }
}

// DrawCurves: every curve through its slots' points, clipped to the frame.
void DrawCurves(Canvas& c) {
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_rectangle(cr, c.frame.left, c.frame.top, c.frame.right - c.frame.left, c.frame.bottom - c.frame.top);
  cairo_clip(cr);
  cairo_set_line_width(cr, style::kCurveLineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const PlotCurve& curve : c.picture.curves) {
    SetColour(cr, style::kSiteColours[curve.site % style::kSiteColourCount]);
    const double dash = style::kCurveDash;
    cairo_set_dash(cr, &dash, curve.dashed ? 1 : 0, 0);
    for (std::size_t i = 0; i < curve.values.size(); ++i) {
      const double px = c.X(static_cast<double>(i) + 0.5);
      if (i == 0) {
        cairo_move_to(cr, px, c.Y(curve.values[i]));
      } else {
        cairo_line_to(cr, px, c.Y(curve.values[i]));
      }
    }
    if (curve.values.size() == 1) cairo_rel_line_to(cr, 0, 0);  // a single day still shows as a dot
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_restore(cr);
}

// DrawFrame: the frame, on whole pixels.
void DrawFrame(Canvas& c) {
  SetInk(c.cr);
  cairo_set_line_width(c.cr, style::kFrameLineWidth);
  cairo_rectangle(c.cr, c.frame.left - 0.5, c.frame.top - 0.5, c.frame.right - c.frame.left + 1,
                  c.frame.bottom - c.frame.top + 1);
  cairo_stroke(c.cr);
}

// Draw: the whole picture, each part over the ones before it.
void Draw(cairo_t* cr, const PlotPicture& picture) {
  Canvas c{cr, picture, PlotFrame{}};
  DrawTitle(c);
  DrawLegend(c);
  DrawMatchShading(c);
  DrawValueGrid(c);
  DrawDateTicks(c);
  DrawAxisTitles(c);
  DrawApsisMarkers(c);
  DrawCurves(c);
  DrawFrame(c);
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

extern "C" __attribute__((visibility("default"))) int heliovel_write_plot_svg_1(const heliovel::PlotPicture& picture,
                                                                                const char* path, char* error,
                                                                                std::size_t errorSize) {
  std::string reason;
  try {
    reason = heliovel::WriteSvg(picture, path);
  } catch (const std::exception& e) {
    reason = std::string("cannot draw the plot: ") + e.what();
  }
  if (reason.empty()) return 0;
  std::snprintf(error, errorSize, "%s", reason.c_str());
  return 1;
}
