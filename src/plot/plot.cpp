/*
 * Makes the picture of a printout as plain data and hands it to the drawing module.
 * MakePlotPicture reads figures held in memory, while MakeLongPlotPicture reduces the window as
 * its source is walked. Both choose an axis, push the velocity panel and, with two sites or more,
 * the difference panel, and end in Frame, which adds what surrounds the panels and relies on that
 * order. WritePlot has the module loaded at the first drawing and passes on the reason when
 * loading or drawing fails.
 */
#include "plot/plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "forms/printout.h"
#include "plot/apsides.h"
#include "plot/axes.h"
#include "plot/draw/plain_picture_io.h"
#include "plot/long_window.h"
#include "plot/match_spans.h"
#include "plot/panels.h"
#include "sites/module_loader.h"
#include "textio/number_text.h"

#ifdef HELIOVEL_PLOT_MODULE_ID_HEADER
#include "plot_module_id.h"
#else
#define HELIOVEL_PLOT_MODULE_BUILD_ID ""  // no module built
#endif

namespace heliovel {
namespace {

using plot_style::Rgb;

// Word: the program's number text without its sign blank.
std::string Word(double v) {
  // One leading blank at most is removed, so a minus sign stays where it is.
  std::string t = NumberText(v);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

// The colours repeat after kSiteColourCount sites, which keeps the index within the table.
const Rgb& SiteColour(std::size_t s) { return plot_style::kSiteColours[s % plot_style::kSiteColourCount]; }

// What the plot's words are made of.
struct PlotFacts {
  // Held by reference, so the sites have to outlive the facts.
  const std::vector<ObserverSite>& sites;
  CivilDate first;
  CivilDate last;
  bool trueSky = false;
  bool moon = false;
  double matchKmh = 10;
  bool scan = true;
  MatchKind matchOn = MatchKind::kDoppler;
};

// The plot area's width in pixels: the ranges of a long window are whole days no more than it.
const double kPlotColumns = PlotFrame{}.right - PlotFrame{}.left;

// The legend: each site's place and its curves' kinds, how a long window and an overview are
// drawn, the matched spans, the difference panel's band and the apsis markers.
std::vector<PlotLegendItem> Legend(const PlotFacts& w, const PlotTimeAxis& axis, bool shaded, bool spans,
                                   const std::vector<PlotMarker>& markers) {
  const bool scan = w.scan;
  const bool trueSky = w.trueSky;
  const bool moon = w.moon;
  // With the classic series alone there is nothing to tell it from, so the legend leaves out the
  // word classic and gives the site's place directly.
  const bool alone = !trueSky && !moon;
  std::vector<PlotLegendItem> legend;
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    const ObserverSite& site = w.sites[s];
    const std::string name = "SITE " + std::to_string(s + 1);
    const std::string place = HemisphereWord(site.latitudeDeg, " N", " S") + " " +
                              HemisphereWord(site.longitudeDeg, " W", " E") + " " + Word(site.elevationFeet) + " ft";
    const PlotLegendItem::Kind classic = axis.ranges ? PlotLegendItem::kBand : PlotLegendItem::kLine;
    legend.push_back({classic, SiteColour(s), alone ? name + ": " + place : name + " classic (" + place + ")"});
    if (trueSky) legend.push_back({PlotLegendItem::kDashedLine, SiteColour(s), name + " true sky"});
    if (moon) legend.push_back({PlotLegendItem::kDottedLine, SiteColour(s), name + " Moon (real sky, topocentric)"});
  }
  if (axis.ranges) {
    // The range's width is held as hours in a double, and rounding gives the whole days back: 72
    // hours become 3 days.
    const long long days = std::llround(axis.bucketHours / 24);
    legend.push_back(
        {PlotLegendItem::kText,
         {0, 0, 0},
         "bands: lowest to highest of each " + (days == 1 ? std::string("day") : std::to_string(days) + " days")});
  } else if (!scan && !alone) {
    // The dash already means the true sky here, and DayCurves draws both curves in the series' own
    // line, so highest and lowest are told apart in words.
    legend.push_back({PlotLegendItem::kText, {0, 0, 0}, "upper curves: day's highest, lower: day's lowest"});
  } else if (!scan) {
    legend.push_back({PlotLegendItem::kLine, {0, 0, 0}, "day's highest"});
    legend.push_back({PlotLegendItem::kDashedLine, {0, 0, 0}, "day's lowest"});
  }
  if (shaded) {
    // The same test as in Differences, which shades single hours in this case and shares of a day
    // or range otherwise; the wording has to follow it.
    const bool hourly = scan && !axis.ranges;
    legend.push_back({PlotLegendItem::kShade, plot_style::kMatchShade,
                      std::string(hourly ? "" : "hours with ") + "all sites within " + Word(w.matchKmh) +
                          " km/h at the same instant" + (hourly ? "" : " (deeper: more hours)")});
  }
  if (spans) {
    legend.push_back(
        {PlotLegendItem::kSpan, plot_style::kSpanShade,
         "lower panel: matched spans between the hours (" + Word(w.matchKmh) + " km/h), ticks at their crossings"});
  }
  if (w.sites.size() > 1) {
    legend.push_back({PlotLegendItem::kMatchBand, plot_style::kMatchBandColour,
                      "lower panel: \u00b1" + Word(w.matchKmh) + " km/h of site 1"});
  }
  // The two kinds of marker are looked for separately, so that the legend explains a symbol only
  // if the picture has it.
  const bool real = std::any_of(markers.begin(), markers.end(), [](const PlotMarker& m) { return m.real; });
  const bool classic = std::any_of(markers.begin(), markers.end(), [](const PlotMarker& m) { return !m.real; });
  if (real) legend.push_back({PlotLegendItem::kRealApsis, plot_style::kRealApsisColour, "real perihelion / aphelion"});
  if (classic) legend.push_back({PlotLegendItem::kClassicApsis, plot_style::kApsisColour, "classic apsis (site 1)"});
  return legend;
}

std::string XTitle(const std::vector<PlotDateTick>& ticks) {
  // The first label decides for the whole axis: one without a blank is taken as a month's. With no
  // ticks at all the general title is used.
  const bool monthly = !ticks.empty() && ticks.front().label.find(' ') == std::string::npos;
  return monthly ? "UTC, ticks at 00:00 UTC of the first of the month" : "UTC, ticks at 00:00 UTC";
}

// Frame: the picture's title, axis, time ticks, apsis markers and legend around its panels.
void Frame(PlotPicture& picture, const PlotFacts& facts, const PlotTimeAxis& axis,
           const std::vector<ClassicApsisAt>& classic) {
  picture.title = std::string(facts.scan ? "Printout #2, hourly scan" : "Printout #1, daily overview") +
                  ": Doppler velocity" + (facts.trueSky ? ", classic and true sky" : "") +
                  (facts.moon ? ", Moon" : "") + ", " + ProgramDateText(facts.first) + " to " +
                  ProgramDateText(facts.last);
  picture.uStart = axis.uStart;
  picture.uEnd = axis.uEnd;
  // The axis is in hours, hence the 24: an axis of 240 hours gives a day a tenth of the plot's
  // width.
  const double pixelsPerDay = kPlotColumns * 24 / (axis.uEnd - axis.uStart);
  // The ticks are chosen among the midnights that lie on the axis: with uStart 5 and uEnd 53,
  // these are days ceil(5 / 24) = 1 to floor(53 / 24) = 2 after the first date.
  picture.ticks =
      ChooseUtcTicks(axis.originDay + static_cast<long long>(std::ceil(axis.uStart / 24)),
                     axis.originDay + static_cast<long long>(std::floor(axis.uEnd / 24)), axis.originDay, pixelsPerDay);
  picture.xTitle = XTitle(picture.ticks);
  picture.markers = ApsisMarkers(classic, axis);
  if (facts.sites.size() > 1) {
    // The callers push the difference panel last, so back() is that panel. With a single site it
    // would be the velocity panel, which the test above keeps out.
    AddMatchSpans(picture.panels.back(),
                  MatchWindow{facts.sites, facts.matchOn, facts.first, facts.last, facts.matchKmh}, axis);
  }
  // Asked after AddMatchSpans, which fills the crossings. The crossings are tested and not the
  // spans, because a match narrower than a pixel column leaves a tick but no shaded span.
  const bool spans = facts.sites.size() > 1 && !picture.panels.back().crossings.empty();
  // With two sites or more the match shade is explained even when no hour matched, so that an
  // unshaded plot can still be read.
  picture.legend = Legend(facts, axis, !picture.shades.empty() || facts.sites.size() > 1, spans, picture.markers);
}

// DrawingEntry: the drawing module's entry point, loaded once and kept; null with the reason
// in error when no module could be loaded. Installed in the library folder
// (HELIOVEL_PLOT_MODULE_FROM_BIN, relative to the program's folder), or beside the program in
// the build tree.
HeliovelPlotEntry DrawingEntry(std::string& error) {
  // Declared before entry, whose initialiser writes into it. Both are static, so a failed load is
  // not tried again and later calls give the same reason.
  static std::string failure;
  static const HeliovelPlotEntry entry = reinterpret_cast<HeliovelPlotEntry>(LoadModuleEntry(
      {HELIOVEL_PLOT_MODULE_FROM_BIN, HELIOVEL_PLOT_MODULE_IN_BUILD, "plot module", HELIOVEL_PLOT_MODULE_BUILD_ID},
      HELIOVEL_PLOT_ENTRY, failure));
  if (entry == nullptr) error = failure;
  return entry;
}

}  // namespace

bool PlotAvailable() { return HELIOVEL_WITH_PLOT != 0; }

PlotPicture MakePlotPicture(const Printout& p) {
  const WindowFigures& w = p.figures;
  const bool scan = p.kind == PrintoutKind::kScan;
  // The values follow the order of the fields, so a field put in the middle of PlotFacts shifts
  // them here and in MakeLongPlotPicture.
  const PlotFacts facts{w.sites,         w.dates.front(), w.dates.back(), !w.trueSky.empty(),
                        !w.moon.empty(), w.matchKmh,      scan,           w.matchOn};
  const PlotTimeAxis axis = ChooseTimeAxis(w, kPlotColumns);
  PlotPicture picture;
  picture.panels.push_back(VelocityPanel(w, scan, axis));
  if (w.passes.size() > 1) {
    PlotDifferences differences = Differences(w, scan, axis);
    picture.panels.push_back(std::move(differences.panel));
    picture.shades = std::move(differences.shades);
  }
  // Frame comes last: it adds the matched spans to the panel pushed above and looks at the shades
  // for the legend.
  Frame(picture, facts, axis, ClassicApsides(w, axis));
  return picture;
}

PlotPicture MakeLongPlotPicture(const Printout& p, const WindowSource& source) {
  const PlotFacts facts{source.sites(),
                        source.first(),
                        source.last(),
                        source.HasTrueSky(),
                        source.HasMoon(),
                        source.matchKmh(),
                        p.kind == PrintoutKind::kScan,
                        source.matchOn()};
  // The axis has to be known before the window is walked, as the passes are reduced to its ranges
  // while they come. It is therefore worked out from the sites and the two end dates.
  const PlotTimeAxis axis = LongTimeAxis(source.sites(), source.first(), source.last(), kPlotColumns);
  LongWindowPanels panels = PlotLongWindow(source, axis);
  PlotPicture picture;
  picture.panels.push_back(std::move(panels.velocities));
  if (source.sites().size() > 1) {
    picture.panels.push_back(std::move(panels.differences.panel));
    picture.shades = std::move(panels.differences.shades);
  }
  Frame(picture, facts, axis, panels.apsides);
  return picture;
}

// The limit itself still counts as held, in step with ChooseTimeAxis, which turns to ranges above
// it.
bool PlotHoldsWindow(std::size_t days) { return static_cast<double>(days) <= plot_style::kRangesAfterDays; }

std::string WritePlot(const PlotPicture& picture, const std::string& path) {
  // A build without the module ends here, before anything is loaded.
  if (!PlotAvailable()) return "this heliovel was built without cairo, which draws the plot";
  std::string error;
  const HeliovelPlotEntry draw = DrawingEntry(error);
  if (draw == nullptr) return error;
  // Has to live until draw returns, since the module works on what get() gives it.
  const PlainPicture plain(picture);
  // The module can put its reason here, within the size passed along. It starts as an empty text,
  // and its content is copied into the returned string before the buffer goes out of scope.
  char reason[1024] = "";
  return draw(plain.get(), path.c_str(), reason, sizeof reason) == 0 ? "" : reason;
}

std::string WritePlot(const Printout& p, const std::string& path) {
  // Asked here as well to spare the work of making a picture that cannot be drawn: the call with
  // an empty picture returns the reason at once.
  if (!PlotAvailable()) return WritePlot(PlotPicture{}, path);
  return WritePlot(MakePlotPicture(p), path);
}

}  // namespace heliovel
