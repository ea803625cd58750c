#include "printouts/window.h"

#include <algorithm>

namespace heliovel {
namespace {

// ChangesSign: the geocentric velocity (km/h) turns at this pass as the apsis kind asks.
bool ChangesSign(Apsis kind, double before, double now) {
  return kind == Apsis::kPerihelion ? (before < 0 && now >= 0) : (before > 0 && now <= 0);
}

}  // namespace

std::optional<ApsisPass> FindApsis(const ObserverSite& site, int year, Apsis kind) {
  SitePasses run(site);
  const CivilDate first{year, 1, 1};
  // The day before gives the first pass of the year a real previous hour.
  double before = run.RunDay(AddDays(first, -1))[23].geocentricVelocityKmh;
  for (CivilDate date = first; date.year == year; date = AddDays(date, 1)) {
    const auto day = run.RunDay(date);
    for (int k = 1; k <= 24; ++k) {
      const double now = day[static_cast<std::size_t>(k - 1)].geocentricVelocityKmh;
      if (ChangesSign(kind, before, now)) return ApsisPass{kind, date, k};
      before = now;
    }
  }
  return std::nullopt;
}

bool HoursMatch(const std::vector<double>& dopplerKmh, double matchKmh) {
  if (dopplerKmh.empty()) return false;
  const auto [low, high] = std::minmax_element(dopplerKmh.begin(), dopplerKmh.end());
  return *high - *low <= matchKmh;
}

WindowFigures ComputeWindow(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last,
                            double matchKmh) {
  WindowFigures w;
  w.matchKmh = matchKmh;
  for (CivilDate date = first; date <= last; date = AddDays(date, 1)) w.dates.push_back(date);
  for (const ObserverSite& site : sites) {
    SitePasses run(site);
    w.leadVelocityKmh.push_back(run.RunDay(AddDays(first, -1))[23].geocentricVelocityKmh);
    std::vector<HourFigures> passes;
    passes.reserve(w.PassCount());
    for (const CivilDate& date : w.dates) {
      const auto day = run.RunDay(date);
      passes.insert(passes.end(), day.begin(), day.end());
    }
    w.sites.push_back(run.site());
    w.passes.push_back(std::move(passes));
  }
  if (sites.size() >= 2) {
    std::vector<double> hour(sites.size());
    w.matched.resize(w.PassCount());
    for (std::size_t i = 0; i < w.PassCount(); ++i) {
      for (std::size_t s = 0; s < sites.size(); ++s) hour[s] = w.passes[s][i].dopplerVelocityKmh;
      w.matched[i] = HoursMatch(hour, matchKmh) ? 1 : 0;
    }
  }
  if (!sites.empty()) {
    double before = w.leadVelocityKmh[0];
    for (std::size_t i = 0; i < w.PassCount(); ++i) {
      const double now = w.passes[0][i].geocentricVelocityKmh;
      for (Apsis kind : {Apsis::kPerihelion, Apsis::kAphelion}) {
        if (ChangesSign(kind, before, now)) w.apsides.push_back({kind, w.dates[i / 24], static_cast<int>(i % 24) + 1});
      }
      before = now;
    }
  }
  return w;
}

std::size_t WindowFigures::MatchedCount() const {
  return static_cast<std::size_t>(std::count(matched.begin(), matched.end(), 1));
}

int WindowFigures::MatchedHoursOfDay(std::size_t dayIndex) const {
  if (matched.empty()) return 0;
  const auto from = matched.begin() + static_cast<std::ptrdiff_t>(24 * dayIndex);
  return static_cast<int>(std::count(from, from + 24, 1));
}

DaySummary SummarizeDay(const std::vector<HourFigures>& passes, std::size_t dayIndex) {
  DaySummary d;
  const HourFigures* day = passes.data() + 24 * dayIndex;
  d.midnight = day;
  d.lowestKmh = d.highestKmh = day[0].dopplerVelocityKmh;
  for (int k = 2; k <= 24; ++k) {
    const double v = day[k - 1].dopplerVelocityKmh;
    if (v < d.lowestKmh) {
      d.lowestKmh = v;
      d.lowestHour = k;
    }
    if (v > d.highestKmh) {
      d.highestKmh = v;
      d.highestHour = k;
    }
  }
  return d;
}

}  // namespace heliovel
