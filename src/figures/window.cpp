/*
 * Computes every site's hour passes over a span of dates and holds them all in one WindowFigures.
 * ComputeWindow lets a WindowSource produce the passes run by run, copies each run into its place,
 * and only then derives the match flags and the apsides, since both read the finished tables. The
 * tables share one layout, day index times 24 plus k - 1, which the counting and summary functions
 * rely on. FindApsis takes a separate path and walks a year's passes itself.
 */
#include "figures/window.h"

#include <algorithm>
#include <limits>

#include "figures/window_source.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/sky_hours.h"
#endif

namespace heliovel {
namespace {

// ChangesSign: the geocentric velocity (km/h) turns at this pass as the apsis kind asks.
bool ChangesSign(Apsis kind, double before, double now) {
  // Zero counts only on the arriving side, so a turn through exact zero is reported once: -0.2, 0,
  // 0.3 gives perihelion at the 0, and the next step starts from 0, which is not below zero.
  return kind == Apsis::kPerihelion ? (before < 0 && now >= 0) : (before > 0 && now <= 0);
}

}  // namespace

#ifdef HELIOVEL_HAVE_TRUESKY
bool TrueSkyAvailable() { return true; }

TrueSkyChange PassTrueSkyChange(const ObserverSite& site, const CivilDate& date, int k, double zoneMeridianDeg) {
  const double utcJd = ZoneClockToUtcJd(date.year, date.month, date.day, k - 1, zoneMeridianDeg);
  TrueSkyHours hours;
  return TrueSkyHourChange({site.latitudeDeg, site.longitudeDeg, site.elevationFeet}, hours.HourAt(utcJd));
}
#else
bool TrueSkyAvailable() { return false; }

TrueSkyChange PassTrueSkyChange(const ObserverSite&, const CivilDate&, int, double) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  return {kNaN, kNaN};
}
#endif

std::optional<ApsisPass> FindApsis(const ObserverSite& site, int year, Apsis kind) {
  SitePasses run(site);
  const CivilDate first{year, 1, 1};
  // The day before gives the first pass of the year a real previous hour.
  double before = run.RunDay(AddDays(first, -1))[23].geocentricVelocityKmh;
  // Days have to be run in date order without gaps, because SitePasses carries state from pass to
  // pass.
  for (CivilDate date = first; date.year == year; date = AddDays(date, 1)) {
    const auto day = run.RunDay(date);
    for (int k = 1; k <= 24; ++k) {
      const double now = day[static_cast<std::size_t>(k - 1)].geocentricVelocityKmh;
      if (ChangesSign(kind, before, now)) return ApsisPass{kind, date, k};
      // Kept across midnight, so pass 1 is compared with pass 24 of the day before.
      before = now;
    }
  }
  return std::nullopt;
}

// Only the pointer that kind selects is dereferenced, so that one must not be null.
double MatchVelocityKmh(MatchKind kind, const HourFigures& pass, const TrueSkyChange* trueSky,
                        const MoonSkyChange* moon) {
  switch (kind) {
    case MatchKind::kTrueSky:
      return trueSky->topocentricKmh;
    case MatchKind::kMoon:
      return moon->topocentricKmh;
    case MatchKind::kDoppler:
      break;
  }
  return pass.dopplerVelocityKmh;
}

double MatchVelocityKmh(const WindowFigures& w, MatchKind kind, std::size_t s, std::size_t i) {
  return MatchVelocityKmh(kind, w.passes[s][i], w.trueSky.empty() ? nullptr : &w.trueSky[s][i],
                          w.moon.empty() ? nullptr : &w.moon[s][i]);
}

bool HoursMatch(const std::vector<double>& dopplerKmh, double matchKmh) {
  return HoursMatch(dopplerKmh.data(), dopplerKmh.size(), matchKmh);
}

bool HoursMatch(const double* dopplerKmh, std::size_t n, double matchKmh) {
  // minmax_element of an empty range gives the end pointer, which must not be dereferenced.
  if (n == 0) return false;
  const auto [low, high] = std::minmax_element(dopplerKmh, dopplerKmh + n);
  // Comparing the extremes covers every pair, and the limit itself still matches: 3, 9 and 13 with
  // matchKmh 10 differ by 10 and return true.
  return *high - *low <= matchKmh;
}

void AppendApsides(std::vector<ApsisPass>& out, double before, double now, const CivilDate& date, int k) {
  for (Apsis kind : {Apsis::kPerihelion, Apsis::kAphelion}) {
    if (ChangesSign(kind, before, now)) out.push_back({kind, date, k});
  }
}

WindowFigures ComputeWindow(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last,
                            double matchKmh, bool withTrueSky, bool withMoon, MatchKind matchOn, SkyRate rate) {
  WindowSource source(sites, first, last, matchKmh, withTrueSky, withMoon, matchOn);
  source.UseRate(rate);
  WindowFigures w;
  w.rate = rate;
  w.matchKmh = matchKmh;
  w.matchOn = matchOn;
  for (CivilDate date = first; date <= last; date = AddDays(date, 1)) w.dates.push_back(date);
  w.sites = source.sites();
  // Sized in full first, because the runs copy into fixed positions and never grow these vectors.
  w.passes.assign(sites.size(), std::vector<HourFigures>(w.PassCount()));
  w.trueSky.assign(withTrueSky ? sites.size() : 0, std::vector<TrueSkyChange>(w.PassCount()));
  w.moon.assign(withMoon ? sites.size() : 0, std::vector<MoonSkyChange>(w.PassCount()));
  w.leadVelocityKmh.assign(sites.size(), 0);
  // Each run fills its own days.
  source.ForEachRun(
      [&w](const RunView& v, std::size_t) {
        // A view of one day that starts at day index 2 goes to passes 48 to 71.
        const std::size_t at = 24 * v.firstDay;
        const std::size_t n = 24 * v.days;
        for (std::size_t s = 0; s < v.passes.size(); ++s) {
          std::copy(v.passes[s], v.passes[s] + n, w.passes[s].begin() + static_cast<std::ptrdiff_t>(at));
          // Only the first day's lead lies before the window; later ones are already in passes as
          // the preceding pass.
          if (v.firstDay == 0) w.leadVelocityKmh[s] = v.leadVelocityKmh[s];
        }
        for (std::size_t s = 0; s < v.trueSky.size(); ++s) {
          std::copy(v.trueSky[s], v.trueSky[s] + n, w.trueSky[s].begin() + static_cast<std::ptrdiff_t>(at));
        }
        for (std::size_t s = 0; s < v.moon.size(); ++s) {
          std::copy(v.moon[s], v.moon[s] + n, w.moon[s].begin() + static_cast<std::ptrdiff_t>(at));
        }
      },
      [](std::size_t, std::size_t) { return true; });
  if (sites.size() >= 2) {
    std::vector<double> hour(sites.size());
    w.matched.resize(w.PassCount());
    for (std::size_t i = 0; i < w.PassCount(); ++i) {
      for (std::size_t s = 0; s < sites.size(); ++s) hour[s] = MatchVelocityKmh(w, matchOn, s, i);
      w.matched[i] = HoursMatch(hour, matchKmh) ? 1 : 0;
    }
  }
  if (!sites.empty()) {
    // Starting from the pass before the window lets a sign change at the very first pass be found.
    double before = w.leadVelocityKmh[0];
    for (std::size_t i = 0; i < w.PassCount(); ++i) {
      const double now = w.passes[0][i].geocentricVelocityKmh;
      AppendApsides(w.apsides, before, now, w.dates[i / 24], static_cast<int>(i % 24) + 1);
      before = now;
    }
  }
  return w;
}

std::size_t WindowFigures::MatchedCount() const {
  return static_cast<std::size_t>(std::count(matched.begin(), matched.end(), 1));
}

int WindowFigures::MatchedHoursOfDay(std::size_t dayIndex) const {
  // With fewer than two sites matched is empty, and the offset below would point outside it.
  if (matched.empty()) return 0;
  const auto from = matched.begin() + static_cast<std::ptrdiff_t>(24 * dayIndex);
  return static_cast<int>(std::count(from, from + 24, 1));
}

namespace {

// The first lowest and highest of a day's 24 values (value(k) for pass k = 1..24).
template <class Summary, class Value>
void FindDayExtremes(Summary& d, Value value) {
  // Pass 1 seeds both extremes, and the hours keep the summary's initial 1. The strict comparisons
  // then keep the earliest of equal values, so 5, 3, 3 gives lowest 3 at hour 2.
  d.lowestKmh = d.highestKmh = value(1);
  for (int k = 2; k <= 24; ++k) {
    const double v = value(k);
    if (v < d.lowestKmh) {
      d.lowestKmh = v;
      d.lowestHour = k;
    }
    if (v > d.highestKmh) {
      d.highestKmh = v;
      d.highestHour = k;
    }
  }
}

}  // namespace

DaySummary SummarizeDay(const std::vector<HourFigures>& passes, std::size_t dayIndex) {
  return SummarizeDay(passes.data() + 24 * dayIndex);
}

DaySummary SummarizeDay(const HourFigures* day) {
  DaySummary d;
  // Points into the caller's passes, so the summary must not be used after they are gone.
  d.midnight = day;
  FindDayExtremes(d, [day](int k) { return day[k - 1].dopplerVelocityKmh; });
  return d;
}

TrueSkyDaySummary SummarizeTrueSkyDay(const std::vector<TrueSkyChange>& changes, std::size_t dayIndex) {
  return SummarizeTrueSkyDay(changes.data() + 24 * dayIndex);
}

TrueSkyDaySummary SummarizeTrueSkyDay(const TrueSkyChange* day) {
  TrueSkyDaySummary d;
  d.geocentricKmh = day[0].geocentricKmh;
  FindDayExtremes(d, [day](int k) { return day[k - 1].topocentricKmh; });
  return d;
}

MoonSkyDaySummary SummarizeMoonDay(const MoonSkyChange* day) {
  MoonSkyDaySummary d;
  d.geocentricKmh = day[0].geocentricKmh;
  FindDayExtremes(d, [day](int k) { return day[k - 1].topocentricKmh; });
  return d;
}

}  // namespace heliovel
