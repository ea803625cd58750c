#include "printouts/plot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "almanac/calendar.h"
#include "doppler/velocity.h"
#include "textio/number_text.h"

#ifdef HELIOVEL_HAVE_CAIRO
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#endif

namespace heliovel {

double PlotX(const PlotFrame& frame, double u, std::size_t slots) {
  return frame.left + u / static_cast<double>(slots) * (frame.right - frame.left);
}

#ifndef HELIOVEL_HAVE_CAIRO

bool PlotAvailable() { return false; }
std::string WritePlot(const Printout&, const std::string&) { return "this heliovel was built without cairo, which draws the plot"; }

#else

bool PlotAvailable() { return true; }

namespace {

struct Rgb {
  double r, g, b;
};

// One colour per site, repeated after ten sites.
constexpr Rgb kSiteColours[] = {{31, 119, 180},  {255, 127, 14}, {44, 160, 44},  {214, 39, 40},  {148, 103, 189},
                                {140, 86, 75},   {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207}};
constexpr Rgb kMatchShade{255, 226, 140};
constexpr Rgb kApsisColour{90, 90, 90};

// SetColour, SiteColour: a colour of 0..255 components as the source; a site's colour.
void SetColour(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r / 255, c.g / 255, c.b / 255); }
const Rgb& SiteColour(std::size_t s) { return kSiteColours[s % (sizeof kSiteColours / sizeof kSiteColours[0])]; }

// Word: the program's number text without its sign blank.
std::string Word(double v) {
  std::string t = NumberText(v);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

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

// A step of 1, 2 or 5 times a power of ten that cuts range into about `parts` intervals.
double NiceStep(double range, double parts) {
  const double raw = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// The curves: per site one (scan) or two (overview: the day's highest, then lowest), and as
// many again of the true-sky topocentric change when it was computed.
struct Curve {
  std::size_t site;
  bool dashed;
  std::vector<double> values;  // one per slot
};

struct LegendItem {
  enum Kind { kLine, kDashedLine, kShade, kMarker, kText } kind;
  Rgb colour;
  std::string text;
};

// WriteToFile: cairo's output into the open file closure.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                   : CAIRO_STATUS_WRITE_ERROR;
}

// Draw: the whole picture of p: title, legend, shading, grid, dates, markers, curves, frame.
void Draw(cairo_t* cr, const Printout& p) {
  const WindowFigures& w = p.figures;
  const bool scan = p.kind == PrintoutKind::kScan;
  const std::size_t days = w.dates.size();
  const std::size_t slots = scan ? w.PassCount() : days;
  const double slotsPerDay = scan ? 24 : 1;

  // Dashes tell the true sky from the classic figures; without the true sky they tell the
  // overview's lowest from its highest.
  const bool trueSky = !w.trueSky.empty();
  std::vector<Curve> curves;
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    if (scan) {
      Curve c{s, false, {}};
      for (const HourFigures& f : w.passes[s]) c.values.push_back(f.dopplerVelocityKmh);
      curves.push_back(std::move(c));
      if (trueSky) {
        Curve sky{s, true, {}};
        for (const TrueSkyChange& t : w.trueSky[s]) sky.values.push_back(t.topocentricKmh);
        curves.push_back(std::move(sky));
      }
    } else {
      Curve high{s, false, {}};
      Curve low{s, !trueSky, {}};
      for (std::size_t d = 0; d < days; ++d) {
        const DaySummary sum = SummarizeDay(w.passes[s], d);
        high.values.push_back(sum.highestKmh);
        low.values.push_back(sum.lowestKmh);
      }
      curves.push_back(std::move(high));
      curves.push_back(std::move(low));
      if (trueSky) {
        Curve skyHigh{s, true, {}};
        Curve skyLow{s, true, {}};
        for (std::size_t d = 0; d < days; ++d) {
          const TrueSkyDaySummary sum = SummarizeTrueSkyDay(w.trueSky[s], d);
          skyHigh.values.push_back(sum.highestKmh);
          skyLow.values.push_back(sum.lowestKmh);
        }
        curves.push_back(std::move(skyHigh));
        curves.push_back(std::move(skyLow));
      }
    }
  }
  // The share of each slot's hours that match: 0 or 1 for an hour of the scan, the matched
  // hours out of 24 for a day of the overview.
  std::vector<double> matched;
  if (!w.matched.empty()) {
    for (std::size_t i = 0; i < slots; ++i) matched.push_back(scan ? w.matched[i] : w.MatchedHoursOfDay(i) / 24.0);
  }

  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  // Title and legend above the frame.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_size(cr, 16);
  ShowText(cr, 80, 24,
           std::string(scan ? "Printout #2, hourly scan" : "Printout #1, daily overview") + ": Doppler velocity" +
               (trueSky ? ", classic and true sky, " : ", ") + ProgramDateText(w.dates.front()) + " to " +
               ProgramDateText(w.dates.back()));
  std::vector<LegendItem> legend;
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    const ObserverSite& site = w.sites[s];
    const std::string name = "SITE " + std::to_string(s + 1);
    const std::string place = Word(site.latitudeDeg) + " N " + Word(site.longitudeDeg) + " W " + Word(site.elevationFeet) + " ft";
    if (trueSky) {
      legend.push_back({LegendItem::kLine, SiteColour(s), name + " classic (" + place + ")"});
      legend.push_back({LegendItem::kDashedLine, SiteColour(s), name + " true sky"});
    } else {
      legend.push_back({LegendItem::kLine, SiteColour(s), name + ": " + place});
    }
  }
  if (!scan && trueSky) {
    legend.push_back({LegendItem::kText, {0, 0, 0}, "upper curves: day's highest, lower: day's lowest"});
  } else if (!scan) {
    legend.push_back({LegendItem::kLine, {0, 0, 0}, "day's highest"});
    legend.push_back({LegendItem::kDashedLine, {0, 0, 0}, "day's lowest"});
  }
  if (!matched.empty()) {
    legend.push_back({LegendItem::kShade, kMatchShade,
                      std::string(scan ? "" : "hours with ") + "all sites within " + Word(w.matchKmh) + " km/h" +
                          (scan ? "" : " (deeper: more hours)")});
  }
  if (!w.apsides.empty()) legend.push_back({LegendItem::kMarker, kApsisColour, "perihelion / aphelion (site 1)"});
  cairo_set_font_size(cr, 12);
  PlotFrame frame;
  double x = frame.left;
  double y = 46;
  for (const LegendItem& item : legend) {
    const double symbol = item.kind == LegendItem::kText ? 0 : 30;
    const double width = symbol + TextWidth(cr, item.text) + 22;
    if (x + width > frame.right && x > frame.left) {
      x = frame.left;
      y += 18;
    }
    SetColour(cr, item.colour);
    if (item.kind == LegendItem::kText) {
      // Words alone.
    } else if (item.kind == LegendItem::kShade) {
      cairo_rectangle(cr, x, y - 10, 24, 12);
      cairo_fill(cr);
    } else {
      cairo_set_line_width(cr, 2);
      const double dash = 4;
      cairo_set_dash(cr, &dash, item.kind == LegendItem::kLine ? 0 : 1, 0);
      cairo_move_to(cr, x, y - 4);
      cairo_line_to(cr, x + 24, y - 4);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    ShowText(cr, x + symbol, y, item.text);
    x += width;
  }
  frame.top = std::floor(y + 16);

  // The vertical scale: whole steps around every value drawn.
  double low = curves.front().values.front();
  double high = low;
  for (const Curve& c : curves) {
    for (double v : c.values) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  if (high - low < 1) {
    low -= 1;
    high += 1;
  }
  const double step = NiceStep(high - low, 6);
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
  auto Y = [&](double v) { return frame.bottom - (v - low) / (high - low) * (frame.bottom - frame.top); };
  auto X = [&](double u) { return PlotX(frame, u, slots); };

  // Matched spans, under everything else; a day of the overview is the deeper the more of
  // its hours match.
  for (std::size_t i = 0; i < matched.size();) {
    if (matched[i] == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < matched.size() && matched[j] == matched[i]) ++j;
    cairo_set_source_rgba(cr, kMatchShade.r / 255, kMatchShade.g / 255, kMatchShade.b / 255,
                          scan ? 1.0 : 0.2 + 0.8 * matched[i]);
    cairo_rectangle(cr, X(static_cast<double>(i)), frame.top, X(static_cast<double>(j)) - X(static_cast<double>(i)),
                    frame.bottom - frame.top);
    cairo_fill(cr);
    i = j;
  }

  // Grid, ticks and labels.
  cairo_set_line_width(cr, 1);
  cairo_set_font_size(cr, 11);
  for (double v = low; v <= high + step / 2; v += step) {
    const double py = std::round(Y(v)) + 0.5;
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, frame.left, py);
    cairo_line_to(cr, frame.right, py);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    const std::string label = Word(std::abs(v) < step / 2 ? 0 : v);
    ShowText(cr, frame.left - 6 - TextWidth(cr, label), py + 4, label);
  }
  // Date ticks at a day's first point (its 00:00 pass, or the day itself): every few days,
  // or at the first of every few months for a long window.
  const double pixelsPerDay = (frame.right - frame.left) / static_cast<double>(days);
  std::vector<std::size_t> ticks;
  bool monthly = false;
  for (long long step : {1, 2, 5, 7, 10, 14}) {
    if (static_cast<double>(step) * pixelsPerDay < 64) continue;
    for (std::size_t d = 0; d < days; d += static_cast<std::size_t>(step)) ticks.push_back(d);
    break;
  }
  if (ticks.empty()) {
    monthly = true;
    int everyMonths = 1;
    for (int m : {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000}) {
      everyMonths = m;
      if (m * 30.4 * pixelsPerDay >= 64) break;
    }
    for (std::size_t d = 0; d < days; ++d) {
      const CivilDate& date = w.dates[d];
      if (date.day == 1 && (date.year * 12 + date.month - 1) % everyMonths == 0) ticks.push_back(d);
    }
  }
  int shownYear = -1;
  for (std::size_t d : ticks) {
    const double px = std::round(X(static_cast<double>(d) * slotsPerDay + 0.5)) + 0.5;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, px, frame.bottom);
    cairo_line_to(cr, px, frame.bottom + 5);
    cairo_stroke(cr);
    const CivilDate& date = w.dates[d];
    const std::string label = MonthName(date.month) + (monthly ? "" : " " + std::to_string(date.day));
    ShowText(cr, px - TextWidth(cr, label) / 2, frame.bottom + 18, label);
    if (date.year != shownYear) {
      const std::string year = std::to_string(date.year);
      ShowText(cr, px - TextWidth(cr, year) / 2, frame.bottom + 31, year);
      shownYear = date.year;
    }
  }
  cairo_set_font_size(cr, 12);
  const std::string xTitle = scan ? "hour passes, ticks at 00:00 of the zone clock" : "days";
  ShowText(cr, (frame.left + frame.right) / 2 - TextWidth(cr, xTitle) / 2, kPlotHeight - 12, xTitle);
  cairo_save(cr);
  const std::string yTitle = trueSky ? "Doppler velocity, true-sky topocentric change (km/h)" : "Doppler velocity (km/h)";
  cairo_translate(cr, 20, (frame.top + frame.bottom) / 2 + TextWidth(cr, yTitle) / 2);
  cairo_rotate(cr, -M_PI / 2);
  ShowText(cr, 0, 0, yTitle);
  cairo_restore(cr);

  // Perihelion and aphelion, where site 1's geocentric velocity changes sign.
  cairo_set_font_size(cr, 11);
  for (const ApsisPass& a : w.apsides) {
    const std::size_t day = static_cast<std::size_t>(std::find(w.dates.begin(), w.dates.end(), a.date) - w.dates.begin());
    const double u = scan ? static_cast<double>(day * 24) + a.hour - 0.5
                          : static_cast<double>(day) + (a.hour - 0.5) / 24;
    const double px = X(u);
    SetColour(cr, kApsisColour);
    const double dash[] = {6, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, px, frame.top);
    cairo_line_to(cr, px, frame.bottom);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    const std::string label = std::string(a.kind == Apsis::kPerihelion ? "perihelion " : "aphelion ") +
                              MonthName(a.date.month) + " " + std::to_string(a.date.day) + " " +
                              std::string(HourLabel(a.hour));
    const double width = TextWidth(cr, label);
    ShowText(cr, px + 4 + width > frame.right ? px - 4 - width : px + 4, frame.top + 14, label);
  }

  // The curves, clipped to the frame.
  cairo_save(cr);
  cairo_rectangle(cr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
  cairo_clip(cr);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const Curve& c : curves) {
    SetColour(cr, SiteColour(c.site));
    const double dash = 5;
    cairo_set_dash(cr, &dash, c.dashed ? 1 : 0, 0);
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const double px = X(static_cast<double>(i) + 0.5);
      if (i == 0) {
        cairo_move_to(cr, px, Y(c.values[i]));
      } else {
        cairo_line_to(cr, px, Y(c.values[i]));
      }
    }
    if (c.values.size() == 1) cairo_rel_line_to(cr, 0, 0);  // a single day still shows as a dot
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_restore(cr);

  // The frame, on whole pixels.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, frame.left - 0.5, frame.top - 0.5, frame.right - frame.left + 1, frame.bottom - frame.top + 1);
  cairo_stroke(cr);
}

}  // namespace

std::string WritePlot(const Printout& p, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return "cannot write '" + path + "': " + std::strerror(errno);
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(WriteToFile, file, kPlotWidth, kPlotHeight);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  Draw(cr, p);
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

#endif

}  // namespace heliovel
