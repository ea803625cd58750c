/*
 * Turns the runs of a window, as its source delivers them, into bands, shades and apsis markers
 * without keeping the passes. PlotLongWindow handles a run in two steps: one callback copies its
 * figures into a slot, the other takes the slot in window order and feeds the range reducers, the
 * pairing and the apsis search. Site 1's last velocity and the passes waiting for a partner carry
 * over from run to run, so the second step depends on that order. The axis from LongTimeAxis has
 * to exist first, since it fixes the ranges.
 */
#include "plot/long_window.h"

#include "figures/utc_rows.h"
#include "figures/window.h"
#include "plot/series.h"
#include "plot/time_scale.h"

namespace heliovel {
namespace {

// A pass as the plot keeps it until its run is taken in order.
struct PlotPass {
  long long utcSeconds = 0;
  double doppler = 0;
  double geocentric = 0;
  double trueSky = 0;
  double moon = 0;
  CivilDate date;
  int k = 1;
};

// The differences from site 1 and the matched share of each range, the passes paired by
// instant as they come.
class DifferenceReducer {
 public:
  DifferenceReducer(std::size_t sites, double matchKmh, const PlotTimeAxis& axis)
      : pairs_(sites), matchKmh_(matchKmh), axis_(axis), shares_(axis.uStart, axis.uEnd, axis.bucketHours) {
    // Site 1 is the reference and gets no reducer, so site index s has its ranges at s - 1: with
    // three sites, indices 1 and 2 use reducers 0 and 1.
    for (std::size_t s = 1; s < sites; ++s) reducers_.emplace_back(axis.uStart, axis.uEnd, axis.bucketHours);
  }

  void Add(std::size_t s, long long utcSeconds, double doppler) { pairs_.Add(s, utcSeconds, doppler); }

  // Take: every pass of site 1 that can be paired (every one left once the window has ended).
  void Take(bool ended) {
    pairs_.Take(ended, [&](long long utcSeconds, const std::vector<double>& values, const std::vector<bool>& paired) {
      // Hours from 00:00 UTC of the first date: an instant 90000 seconds after it gives u = 25.
      // The 0.5 added below puts the value in the middle of its hour, away from the edge between
      // two ranges.
      const double u = static_cast<double>(utcSeconds - axis_.originDay * 86400) / 3600;
      bool all = true;
      // A site without a pass at this instant spoils the match, but not the differences of the
      // other sites.
      for (std::size_t s = 1; s < paired.size(); ++s) {
        all = all && paired[s];
        if (paired[s]) reducers_[s - 1].Add(u + 0.5, values[s] - values[0]);
      }
      // HoursMatch is asked only when the other sites are all paired, so it never compares a value
      // that is not there. Unmatched hours are added too, since the share is counted against them.
      shares_.Add(u + 0.5, all && HoursMatch(values, matchKmh_));
    });
  }

  PlotDifferences Finish() {
    // The passes still waiting are taken first; ranges read before that would lack them.
    Take(true);
    PlotDifferences out;
    out.panel.weight = plot_style::kDifferencePanelWeight;
    out.panel.matchKmh = matchKmh_;
    out.panel.yTitle = "minus site 1 (km/h)";
    for (std::size_t s = 0; s < reducers_.size(); ++s)
      out.panel.bands.push_back({s + 1, PlotLine::kSolid, true, reducers_[s].Ranges()});
    out.shades = shares_.Shades();
    // The scale is chosen from the bands and matchKmh, so both must be set by now.
    ScalePanel(out.panel, plot_style::kDifferenceScaleSteps);
    return out;
  }

 private:
  SameInstantPairs pairs_;
  double matchKmh_;
  // Held by reference: the axis has to outlive the reducer.
  const PlotTimeAxis& axis_;
  std::vector<RangeReducer> reducers_;  // [site - 1]
  ShareReducer shares_;
};

}  // namespace

PlotTimeAxis LongTimeAxis(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last,
                          double columns) {
  const WindowFigures head = ComputeWindow(sites, first, first, 0);
  const WindowFigures tail = ComputeWindow(sites, last, last, 0);
  PlotTimeAxis axis;
  axis.originDay = DaysSinceEpoch(first);
  auto u = [&](const WindowFigures& w, std::size_t s, std::size_t i) {
    // PassInstant is given the hour counted from 1, while the index i counts from 0.
    return static_cast<double>(PassInstant(w.dates[0], static_cast<int>(i) + 1, w.passes[s][i].zoneMeridianDeg) -
                               axis.originDay * 86400) /
           3600;
  };
  axis.uStart = u(head, 0, 0);
  axis.uEnd = u(tail, 0, 23) + 1;
  // Sites in other zones may begin earlier or end later than site 1. With first passes at 5 and 8
  // and last ones at 28 and 31, the axis runs from 5 to 32, the end of the latest hour.
  for (std::size_t s = 1; s < sites.size(); ++s) {
    axis.uStart = std::min(axis.uStart, u(head, s, 0));
    axis.uEnd = std::max(axis.uEnd, u(tail, s, 23) + 1);
  }
  axis.ranges = true;
  axis.bucketHours = RangeBucketHours(axis.uEnd - axis.uStart, columns);
  return axis;
}

LongWindowPanels PlotLongWindow(const WindowSource& source, const PlotTimeAxis& axis) {
  const std::size_t sites = source.sites().size();
  // One to three series a site, laid out without gaps: for two sites with the Moon but no true
  // sky, series is 2 and site 2's Moon has index 1 * 2 + 1 = 3.
  const std::size_t series = 1 + (source.HasTrueSky() ? 1 : 0) + (source.HasMoon() ? 1 : 0);
  std::vector<RangeReducer> ranges;  // [site * series + kind]
  for (std::size_t i = 0; i < sites * series; ++i) ranges.emplace_back(axis.uStart, axis.uEnd, axis.bucketHours);
  DifferenceReducer differences(sites, source.matchKmh(), axis);
  LongWindowPanels out;
  double before = 0;  // site 1's geocentric velocity of the pass before
  // A run's passes, kept in its slot until it is taken in order.
  struct RunOfPlot {
    std::vector<std::vector<PlotPass>> sites;  // [site]
    bool first = false;                        // the window's first run, with the lead velocity
    double lead = 0;
  };
  std::vector<RunOfPlot> slots(source.Slots());
  source.ForEachRun(
      [&](const RunView& v, std::size_t slot) {
        RunOfPlot& of = slots[slot];
        std::vector<std::vector<PlotPass>>& run = of.sites;
        // A run may come in several parts. Part 0 clears what the slot held from an earlier run,
        // and the later parts append to it.
        if (v.partOfRun == 0) {
          run.assign(sites, {});
          of.first = v.firstDay == 0;
          of.lead = v.leadVelocityKmh[0];
        }
        for (std::size_t s = 0; s < sites; ++s) {
          for (std::size_t i = 0; i < 24 * v.days; ++i) {
            const HourFigures& p = v.passes[s][i];
            const RowPass& row = v.rows[s][i];
            run[s].push_back({row.utcSeconds, p.dopplerVelocityKmh, p.geocentricVelocityKmh,
                              v.trueSky.empty() ? 0 : v.trueSky[s][i].topocentricKmh,
                              v.moon.empty() ? 0 : v.moon[s][i].topocentricKmh, row.date, row.k});
          }
        }
      },
      [&](std::size_t, std::size_t slot) {
        // The window's first pass has no pass before it, so the lead velocity takes that place; a
        // later run goes on from the last pass of the run before.
        if (slots[slot].first) before = slots[slot].lead;
        for (std::size_t s = 0; s < sites; ++s) {
          for (const PlotPass& p : slots[slot].sites[s]) {
            const double u = static_cast<double>(p.utcSeconds - axis.originDay * 86400) / 3600 + 0.5;
            // The order classic, true sky, Moon must be the same here and where the bands are
            // built below.
            std::size_t kind = s * series;
            ranges[kind++].Add(u, p.doppler);
            if (source.HasTrueSky()) ranges[kind++].Add(u, p.trueSky);
            if (source.HasMoon()) ranges[kind++].Add(u, p.moon);
            if (sites > 1) differences.Add(s, p.utcSeconds, p.doppler);
            // Apsides come from site 1 alone, and another site's velocity must not overwrite
            // before.
            if (s != 0) continue;
            std::vector<ApsisPass> found;
            AppendApsides(found, before, p.geocentric, p.date, p.k);
            // u is the middle of the hour here, so the half hour is taken off again to give the
            // marker the start of the pass.
            for (const ApsisPass& a : found) out.apsides.push_back({a.kind, a.date, a.hour, u - 0.5});
            before = p.geocentric;
          }
        }
        // By now the run's passes of every site are in. Those whose partner may still come with a
        // later run stay waiting.
        if (sites > 1) differences.Take(false);
        return true;
      });

  out.velocities.weight = plot_style::kVelocityPanelWeight;
  for (std::size_t s = 0; s < sites; ++s) {
    std::size_t kind = s * series;
    out.velocities.bands.push_back({s, PlotLine::kSolid, true, ranges[kind++].Ranges()});
    if (source.HasTrueSky()) out.velocities.bands.push_back({s, PlotLine::kDashed, false, ranges[kind++].Ranges()});
    if (source.HasMoon()) out.velocities.bands.push_back({s, PlotLine::kDotted, false, ranges[kind++].Ranges()});
  }
  out.velocities.yTitle = VelocityPanelTitle(source.HasTrueSky(), source.HasMoon());
  ScalePanel(out.velocities, plot_style::kScaleSteps);
  if (sites > 1) out.differences = differences.Finish();
  return out;
}

}  // namespace heliovel
