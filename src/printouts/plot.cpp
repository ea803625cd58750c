#include "printouts/plot.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "almanac/calendar.h"
#include "doppler/velocity.h"
#include "printouts/plot_axes.h"
#include "textio/number_text.h"

namespace heliovel {
namespace {

using plot_style::Rgb;

// Word: the program's number text without its sign blank.
std::string Word(double v) {
  std::string t = NumberText(v);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

const Rgb& SiteColour(std::size_t s) { return plot_style::kSiteColours[s % plot_style::kSiteColourCount]; }

// The curves: per site one (scan) or two (overview: the day's highest, then lowest), each
// followed by the same of the true-sky topocentric change when it was computed. Dashes tell
// the true sky from the classic figures; without the true sky they tell the overview's
// lowest from its highest.
std::vector<PlotCurve> Curves(const WindowFigures& w, bool scan) {
  const bool trueSky = !w.trueSky.empty();
  const std::size_t days = w.dates.size();
  std::vector<PlotCurve> curves;
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    if (scan) {
      PlotCurve c{s, false, {}};
      for (const HourFigures& f : w.passes[s]) c.values.push_back(f.dopplerVelocityKmh);
      curves.push_back(std::move(c));
      if (trueSky) {
        PlotCurve sky{s, true, {}};
        for (const TrueSkyChange& t : w.trueSky[s]) sky.values.push_back(t.topocentricKmh);
        curves.push_back(std::move(sky));
      }
      continue;
    }
    PlotCurve high{s, false, {}};
    PlotCurve low{s, !trueSky, {}};
    for (std::size_t d = 0; d < days; ++d) {
      const DaySummary sum = SummarizeDay(w.passes[s], d);
      high.values.push_back(sum.highestKmh);
      low.values.push_back(sum.lowestKmh);
    }
    curves.push_back(std::move(high));
    curves.push_back(std::move(low));
    if (trueSky) {
      PlotCurve skyHigh{s, true, {}};
      PlotCurve skyLow{s, true, {}};
      for (std::size_t d = 0; d < days; ++d) {
        const TrueSkyDaySummary sum = SummarizeTrueSkyDay(w.trueSky[s], d);
        skyHigh.values.push_back(sum.highestKmh);
        skyLow.values.push_back(sum.lowestKmh);
      }
      curves.push_back(std::move(skyHigh));
      curves.push_back(std::move(skyLow));
    }
  }
  return curves;
}

// The share of each slot's hours that match: 0 or 1 for an hour of the scan, the matched
// hours out of 24 for a day of the overview; empty with fewer than two sites.
std::vector<double> MatchedShares(const WindowFigures& w, bool scan, std::size_t slots) {
  std::vector<double> matched;
  if (w.matched.empty()) return matched;
  for (std::size_t i = 0; i < slots; ++i) matched.push_back(scan ? w.matched[i] : w.MatchedHoursOfDay(i) / 24.0);
  return matched;
}

std::vector<PlotLegendItem> Legend(const WindowFigures& w, bool scan, bool shaded) {
  const bool trueSky = !w.trueSky.empty();
  std::vector<PlotLegendItem> legend;
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    const ObserverSite& site = w.sites[s];
    const std::string name = "SITE " + std::to_string(s + 1);
    const std::string place =
        Word(site.latitudeDeg) + " N " + Word(site.longitudeDeg) + " W " + Word(site.elevationFeet) + " ft";
    if (trueSky) {
      legend.push_back({PlotLegendItem::kLine, SiteColour(s), name + " classic (" + place + ")"});
      legend.push_back({PlotLegendItem::kDashedLine, SiteColour(s), name + " true sky"});
    } else {
      legend.push_back({PlotLegendItem::kLine, SiteColour(s), name + ": " + place});
    }
  }
  if (!scan && trueSky) {
    legend.push_back({PlotLegendItem::kText, {0, 0, 0}, "upper curves: day's highest, lower: day's lowest"});
  } else if (!scan) {
    legend.push_back({PlotLegendItem::kLine, {0, 0, 0}, "day's highest"});
    legend.push_back({PlotLegendItem::kDashedLine, {0, 0, 0}, "day's lowest"});
  }
  if (shaded) {
    legend.push_back({PlotLegendItem::kShade, plot_style::kMatchShade,
                      std::string(scan ? "" : "hours with ") + "all sites within " + Word(w.matchKmh) + " km/h" +
                          (scan ? "" : " (deeper: more hours)")});
  }
  if (!w.apsides.empty()) {
    legend.push_back({PlotLegendItem::kMarker, plot_style::kApsisColour, "perihelion / aphelion (site 1)"});
  }
  return legend;
}

// Perihelion and aphelion, where site 1's geocentric velocity changes sign: a marker
// between the pass before the change and the pass of it.
std::vector<PlotMarker> Markers(const WindowFigures& w, bool scan) {
  std::vector<PlotMarker> markers;
  for (const ApsisPass& a : w.apsides) {
    const std::size_t day =
        static_cast<std::size_t>(std::find(w.dates.begin(), w.dates.end(), a.date) - w.dates.begin());
    const double u = scan ? static_cast<double>(day * 24) + a.hour - 0.5 : static_cast<double>(day) + (a.hour - 0.5) / 24;
    markers.push_back({u, std::string(a.kind == Apsis::kPerihelion ? "perihelion " : "aphelion ") +
                              MonthName(a.date.month) + " " + std::to_string(a.date.day) + " " +
                              std::string(HourLabel(a.hour))});
  }
  return markers;
}

// The drawing module beside the program: in the build tree next to it, installed in the
// library folder (HELIOVEL_PLOT_MODULE_FROM_BIN, relative to the program's folder). Only the
// program's own location counts, never the environment or the current folder, so that no
// one else's code is loaded.
std::vector<std::string> ModuleCandidates() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  std::string dir(exe, static_cast<std::size_t>(n));
  dir.erase(dir.find_last_of('/') + 1);
  return {dir + HELIOVEL_PLOT_MODULE_FROM_BIN, dir + HELIOVEL_PLOT_MODULE_IN_BUILD};
}

// LoadModuleEntry: the module's entry point, loaded once and kept; null with the reason in
// error when no module could be loaded.
PlotModuleEntry LoadModuleEntry(std::string& error) {
  static PlotModuleEntry entry = nullptr;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    failure = "the plot module heliovel-plot.so was not found beside the program";
    for (const std::string& path : ModuleCandidates()) {
      if (access(path.c_str(), F_OK) != 0) continue;
      void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (module == nullptr) {
        const char* why = dlerror();
        failure = "the plot module could not be loaded: " + std::string(why ? why : path);
        break;
      }
      entry = reinterpret_cast<PlotModuleEntry>(dlsym(module, kPlotModuleEntry));
      if (entry == nullptr) failure = "the plot module " + path + " is from another build of heliovel";
      break;
    }
  }
  if (entry == nullptr) error = failure;
  return entry;
}

}  // namespace

bool PlotAvailable() { return HELIOVEL_WITH_PLOT != 0; }

PlotPicture MakePlotPicture(const Printout& p) {
  const WindowFigures& w = p.figures;
  const bool scan = p.kind == PrintoutKind::kScan;
  const bool trueSky = !w.trueSky.empty();
  PlotPicture picture;
  picture.slots = scan ? w.PassCount() : w.dates.size();
  picture.title = std::string(scan ? "Printout #2, hourly scan" : "Printout #1, daily overview") +
                  ": Doppler velocity" + (trueSky ? ", classic and true sky, " : ", ") +
                  ProgramDateText(w.dates.front()) + " to " + ProgramDateText(w.dates.back());
  picture.curves = Curves(w, scan);
  picture.fullShade = scan;
  picture.matched = MatchedShares(w, scan, picture.slots);
  picture.legend = Legend(w, scan, !picture.matched.empty());
  picture.scale = ChooseValueScale(picture.curves);
  picture.grid = ScaleGridLines(picture.scale);
  const PlotFrame frame;
  picture.ticks = ChooseDateTicks(w.dates, (frame.right - frame.left) / static_cast<double>(w.dates.size()),
                                  scan ? 24 : 1);
  picture.xTitle = scan ? "hour passes, ticks at 00:00 of the zone clock" : "days";
  picture.yTitle = trueSky ? "Doppler velocity, true-sky topocentric change (km/h)" : "Doppler velocity (km/h)";
  picture.markers = Markers(w, scan);
  return picture;
}

std::string WritePlot(const Printout& p, const std::string& path) {
  if (!PlotAvailable()) return "this heliovel was built without cairo, which draws the plot";
  std::string error;
  const PlotModuleEntry draw = LoadModuleEntry(error);
  if (draw == nullptr) return error;
  char reason[1024] = "";
  return draw(MakePlotPicture(p), path.c_str(), reason, sizeof reason) == 0 ? "" : reason;
}

}  // namespace heliovel
