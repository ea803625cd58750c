/*
 * Builds the velocity and the difference panel from figures held in memory. ChooseTimeAxis comes
 * first: its axis places the passes in hours, and its ranges flag decides whether the panels hold
 * bands or curves. VelocityPanel then walks the sites and their series, while Differences pairs
 * the passes by instant and gathers the matched hours as shades. Both end with ScalePanel, which
 * reads the finished panel.
 */
#include "plot/panels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/axes.h"
#include "plot/series.h"
#include "plot/time_scale.h"

namespace heliovel {
namespace {

// A series of one value a pass: the classic Doppler velocity, the true-sky or the Moon's
// topocentric change of pass i of site s.
enum class Series { kClassic, kTrueSky, kMoon };

// The true sky and the Moon may be asked for only where w has them, as their vectors are indexed
// unchecked; SeriesOf lists the series that are there.
double SeriesValue(const WindowFigures& w, Series series, std::size_t s, std::size_t i) {
  switch (series) {
    case Series::kTrueSky:
      return w.trueSky[s][i].topocentricKmh;
    case Series::kMoon:
      return w.moon[s][i].topocentricKmh;
    case Series::kClassic:
      break;
  }
  return w.passes[s][i].dopplerVelocityKmh;
}

PlotLine SeriesLine(Series series) {
  return series == Series::kClassic   ? PlotLine::kSolid
         : series == Series::kTrueSky ? PlotLine::kDashed
                                      : PlotLine::kDotted;
}

std::vector<Series> SeriesOf(const WindowFigures& w) {
  std::vector<Series> series{Series::kClassic};
  if (!w.trueSky.empty()) series.push_back(Series::kTrueSky);
  if (!w.moon.empty()) series.push_back(Series::kMoon);
  return series;
}

// A scan's curve: a point a pass, in the middle of its hour.
PlotCurve HourCurve(const WindowFigures& w, Series series, std::size_t s, const PlotTimeAxis& axis) {
  PlotCurve c{s, SeriesLine(series), plot_style::kCurveLineWidth, {}};
  for (std::size_t i = 0; i < w.passes[s].size(); ++i)
    c.points.push_back({axis.U(w, s, i) + 0.5, SeriesValue(w, series, s, i)});
  return c;
}

// An overview's two curves, the day's highest and lowest, a point a day in the middle of its
// 24 hours. Without the true sky and the Moon the lowest is dashed, to tell it from the highest.
void DayCurves(const WindowFigures& w, Series series, std::size_t s, const PlotTimeAxis& axis, bool onlyClassic,
               std::vector<PlotCurve>& curves) {
  PlotCurve high{s, SeriesLine(series), plot_style::kCurveLineWidth, {}};
  PlotCurve low{s, onlyClassic ? PlotLine::kDashed : SeriesLine(series), plot_style::kCurveLineWidth, {}};
  // The passes lie 24 to a date, so day d has indices 24 * d to 24 * d + 23: day 2 has 48 to 71.
  for (std::size_t d = 0; d < w.dates.size(); ++d) {
    // Both extremes start from the day's first hour. If that is NaN, no later comparison is true
    // and the day's two points stay NaN, which ScalePanel passes over.
    double lowest = SeriesValue(w, series, s, 24 * d);
    double highest = lowest;
    for (std::size_t i = 24 * d + 1; i < 24 * d + 24; ++i) {
      // A NaN after the first hour is never an extreme, as in the printouts' day summary.
      const double v = SeriesValue(w, series, s, i);
      if (v < lowest) lowest = v;
      if (v > highest) highest = v;
    }
    const double u = axis.U(w, s, 24 * d) + 12;
    high.points.push_back({u, highest});
    low.points.push_back({u, lowest});
  }
  curves.push_back(std::move(high));
  curves.push_back(std::move(low));
}

PlotBand RangeBand(const WindowFigures& w, Series series, std::size_t s, const PlotTimeAxis& axis) {
  RangeReducer reducer(axis.uStart, axis.uEnd, axis.bucketHours);
  // A pass counts for the range that holds the middle of its hour, so an hour that starts right at
  // an edge belongs to the range it begins.
  for (std::size_t i = 0; i < w.passes[s].size(); ++i) reducer.Add(axis.U(w, s, i) + 0.5, SeriesValue(w, series, s, i));
  return {s, SeriesLine(series), series == Series::kClassic, reducer.Ranges()};
}

}  // namespace

void ScalePanel(PlotPanel& panel, double steps) {
  // Low starts at infinity and high at minus infinity, so the first value sets both, and low >
  // high afterwards means that there was none.
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  auto take = [&](double v) {
    if (std::isnan(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  };
  for (const PlotCurve& c : panel.curves) {
    for (const PlotPoint& p : c.points) take(p.v);
  }
  for (const PlotBand& b : panel.bands) {
    for (const PlotRange& r : b.ranges) {
      take(r.low);
      take(r.high);
    }
  }
  // The band around zero stays in view even when the differences are small: with matchKmh 10 and
  // differences from 1 to 3, the scale is chosen for -10 to 10.
  if (panel.matchKmh > 0) {
    take(-panel.matchKmh);
    take(panel.matchKmh);
  }
  if (low > high) low = high = 0;
  panel.scale = ChooseValueScale(low, high, steps);
  panel.grid = ScaleGridLines(panel.scale);
}

std::string VelocityPanelTitle(bool trueSky, bool moon) {
  std::string title = "Doppler velocity";
  if (trueSky) title += ", true sky";
  if (moon) title += ", Moon";
  return title + " (km/h)";
}

double PlotTimeAxis::U(const WindowFigures& w, std::size_t s, std::size_t i) const {
  // The origin is subtracted in whole seconds, so the large counts cancel exactly before the
  // division: 129600 seconds after the origin give 36 hours.
  return static_cast<double>(PassInstant(w, s, i) - originDay * 86400) / 3600;
}

PlotTimeAxis ChooseTimeAxis(const WindowFigures& w, double columns) {
  PlotTimeAxis axis;
  axis.originDay = DaysSinceEpoch(w.dates.front());
  // A site's passes begin at non-decreasing instants: its first and last bound it.
  axis.uStart = axis.U(w, 0, 0);
  // A pass lasts an hour, hence the 1: if the last one begins at 28, the axis ends at 29.
  axis.uEnd = axis.U(w, 0, w.passes[0].size() - 1) + 1;
  for (std::size_t s = 1; s < w.passes.size(); ++s) {
    axis.uStart = std::min(axis.uStart, axis.U(w, s, 0));
    axis.uEnd = std::max(axis.uEnd, axis.U(w, s, w.passes[s].size() - 1) + 1);
  }
  // PlotHoldsWindow compares with the same limit, so a window of exactly kRangesAfterDays days
  // still gets curves. The two must change together.
  axis.ranges = static_cast<double>(w.dates.size()) > plot_style::kRangesAfterDays;
  axis.bucketHours = RangeBucketHours(axis.uEnd - axis.uStart, columns);
  return axis;
}

PlotPanel VelocityPanel(const WindowFigures& w, bool scan, const PlotTimeAxis& axis) {
  PlotPanel panel;
  panel.weight = plot_style::kVelocityPanelWeight;
  const std::vector<Series> series = SeriesOf(w);
  for (std::size_t s = 0; s < w.passes.size(); ++s) {
    for (Series kind : series) {
      // Ranges win over scan: a long window gives bands whichever printout it is for.
      if (axis.ranges) {
        panel.bands.push_back(RangeBand(w, kind, s, axis));
      } else if (scan) {
        panel.curves.push_back(HourCurve(w, kind, s, axis));
      } else {
        // With classic as the only series its lowest curve may be dashed; with more series the
        // dash already means the true sky.
        DayCurves(w, kind, s, axis, series.size() == 1, panel.curves);
      }
    }
  }
  panel.yTitle = VelocityPanelTitle(!w.trueSky.empty(), !w.moon.empty());
  ScalePanel(panel, plot_style::kScaleSteps);
  return panel;
}

PlotDifferences Differences(const WindowFigures& w, bool scan, const PlotTimeAxis& axis) {
  PlotDifferences out;
  PlotPanel& panel = out.panel;
  panel.weight = plot_style::kDifferencePanelWeight;
  panel.matchKmh = w.matchKmh;
  panel.yTitle = "minus site 1 (km/h)";
  const std::size_t sites = w.passes.size();
  // Curves and reducers are both set up with a place for each site but the first, at s - 1. The
  // axis decides below which of the two is filled and handed to the panel.
  std::vector<PlotCurve> curves;
  std::vector<RangeReducer> reducers;
  for (std::size_t s = 1; s < sites; ++s) {
    curves.push_back({s, PlotLine::kSolid, plot_style::kDifferenceLineWidth, {}});
    reducers.emplace_back(axis.uStart, axis.uEnd, axis.bucketHours);
  }
  const bool hourly = scan && !axis.ranges;
  std::vector<PlotShade> hourShades;
  // A short overview counts its shares by day, a long window by range. For a short scan nothing is
  // added here, as its hours are shaded one by one.
  ShareReducer shares(axis.uStart, axis.uEnd, axis.ranges ? axis.bucketHours : 24);
  SameInstantPairs pairs(sites);
  // The passes go in site by site, so the pairs are taken once, after the loop, when the passes of
  // every site are known.
  for (std::size_t s = 0; s < sites; ++s) {
    for (std::size_t i = 0; i < w.passes[s].size(); ++i)
      pairs.Add(s, PassInstant(w, s, i), w.passes[s][i].dopplerVelocityKmh);
  }
  pairs.Take(true, [&](long long utcSeconds, const std::vector<double>& values, const std::vector<bool>& paired) {
    const double u = static_cast<double>(utcSeconds - axis.originDay * 86400) / 3600;
    for (std::size_t s = 1; s < sites; ++s) {
      // A missing partner leaves out this site's point or range value instead of adding a zero,
      // which would look like equal velocities.
      if (!paired[s]) continue;
      if (axis.ranges) {
        reducers[s - 1].Add(u + 0.5, values[s] - values[0]);
      } else {
        curves[s - 1].points.push_back({u + 0.5, values[s] - values[0]});
      }
    }
    // The pairing flags are tested first, so that HoursMatch compares the values only when every
    // site has one.
    const bool matched =
        std::all_of(paired.begin(), paired.end(), [](bool p) { return p; }) && HoursMatch(values, w.matchKmh);
    // The shade covers the hour from start to end, while the curve's point sits in its middle: a
    // match at u = 7 shades 7 to 8 and has its point at 7.5.
    if (hourly && matched) hourShades.push_back({u, u + 1, 1});
    // Unmatched hours count as well: 6 matched hours out of a day's 24 make a share of a quarter.
    if (!hourly) shares.Add(u + 0.5, matched);
  });
  if (axis.ranges) {
    for (std::size_t s = 1; s < sites; ++s)
      panel.bands.push_back({s, PlotLine::kSolid, true, reducers[s - 1].Ranges()});
  } else {
    panel.curves = std::move(curves);
  }
  out.shades = hourly ? JoinShades(hourShades) : shares.Shades();
  ScalePanel(panel, plot_style::kDifferenceScaleSteps);
  return out;
}

}  // namespace heliovel
