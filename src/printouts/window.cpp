/*
 * Computes the hourly figures of a span of days for a list of sites and derives from them the
 * turns of the geocentric velocity, the hours at which the sites agree and the extremes of a day.
 * ComputeWindow takes each site through the days in date order and stores its passes in one flat
 * vector, 24 to a day; the later steps find a pass by that position. FindApsis makes the same walk
 * through one year but stores nothing and stops at the first turn.
 */
#include "printouts/window.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <thread>

namespace heliovel {
namespace {

// ChangesSign: the geocentric velocity (km/h) turns at this pass as the apsis kind asks.
bool ChangesSign(Apsis kind, double before, double now) {
  // Zero counts as turned, but not as the side before the turn, so velocities of -0.2, 0 and 0.3
  // give one perihelion, at the 0, and not a second one at 0.3.
  return kind == Apsis::kPerihelion ? (before < 0 && now >= 0) : (before > 0 && now <= 0);
}

// FillTrueSky: every pass's true-sky change. An ERFA hour costs about 250 microseconds, over
// a hundred times a classic hour pass, so the passes are shared out among the processor's
// cores; each change stands alone, and the figures do not depend on how they are shared.
void FillTrueSky(WindowFigures& w) {
  const std::size_t perSite = w.PassCount();
  const std::size_t total = perSite * w.sites.size();
  // The storage has its full size before a thread starts, so each thread writes only its own
  // elements and needs no lock.
  w.trueSky.assign(w.sites.size(), std::vector<TrueSkyChange>(perSite));
  auto work = [&w, perSite, total](std::size_t part, std::size_t parts) {
    // Neighbouring parts share a bound, so no pass is left out or done twice: 1000 passes in 3
    // parts are 0 to 332, 333 to 665 and 666 to 999.
    for (std::size_t n = total * part / parts; n < total * (part + 1) / parts; ++n) {
      const std::size_t s = n / perSite;
      const std::size_t i = n % perSite;
      w.trueSky[s][i] = PassTrueSkyChange(w.sites[s], w.dates[i / 24], static_cast<int>(i % 24) + 1,
                                          w.passes[s][i].zoneMeridianDeg);
    }
  };
  // A few days of hours (under 0.1 s) are not worth a thread.
  constexpr std::size_t kPassesPerThread = 256;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // 31 days at two sites are 1488 passes and give at most 5 parts; 480 passes stay on the calling
  // thread alone.
  const std::size_t parts = std::clamp<std::size_t>(total / kPassesPerThread, 1, std::min<std::size_t>(cores, 32));
  // The threads are joined when pool goes out of scope, so the changes are complete on return.
  std::vector<std::jthread> pool;
  // Part 0 is kept for the calling thread. If a thread cannot be started, this still names the
  // first part without one.
  std::size_t started = 1;
  try {
    for (; started < parts; ++started) pool.emplace_back(work, started, parts);
  } catch (const std::system_error&) {
    // No more threads to be had: this one does the rest.
  }
  for (std::size_t part = started; part < parts; ++part) work(part, parts);
  work(0, parts);
}

}  // namespace

#ifdef HELIOVEL_HAVE_TRUESKY
bool TrueSkyAvailable() { return true; }

TrueSkyChange PassTrueSkyChange(const ObserverSite& site, const CivilDate& date, int k, double zoneMeridianDeg) {
  const double utcJd = ZoneClockToUtcJd(date.year, date.month, date.day, k - 1, zoneMeridianDeg);
  return TrueSkyHourChange({site.latitudeDeg, site.longitudeDeg, site.elevationFeet}, utcJd, 0);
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
  // The whole spread counts, not the step between neighbours: 10, 18 and 21 km/h span 11 and do
  // not match at 10, though each is within 10 of the next.
  return *high - *low <= matchKmh;
}

WindowFigures ComputeWindow(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last,
                            double matchKmh, bool withTrueSky) {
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
  if (withTrueSky) FillTrueSky(w);
  if (sites.size() >= 2) {
    std::vector<double> hour(sites.size());
    w.matched.resize(w.PassCount());
    for (std::size_t i = 0; i < w.PassCount(); ++i) {
      for (std::size_t s = 0; s < sites.size(); ++s) hour[s] = w.passes[s][i].dopplerVelocityKmh;
      // Pass i is the same date and hour on each site's own clock, not the same instant.
      w.matched[i] = HoursMatch(hour, matchKmh) ? 1 : 0;
    }
  }
  if (!sites.empty()) {
    // Only the first site decides the apsides. Its lead velocity lets a turn show at the very
    // first pass.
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

namespace {

// The first lowest and highest of a day's 24 values (value(k) for pass k = 1..24).
template <class Summary, class Value>
void FindDayExtremes(Summary& d, Value value) {
  // No hour is set here: if pass 1 holds the extreme, the summary keeps the hour it was created
  // with. The strict comparisons below keep the earliest of equal values.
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
  DaySummary d;
  const HourFigures* day = passes.data() + 24 * dayIndex;
  d.midnight = day;
  FindDayExtremes(d, [day](int k) { return day[k - 1].dopplerVelocityKmh; });
  return d;
}

TrueSkyDaySummary SummarizeTrueSkyDay(const std::vector<TrueSkyChange>& changes, std::size_t dayIndex) {
  TrueSkyDaySummary d;
  const TrueSkyChange* day = changes.data() + 24 * dayIndex;
  d.geocentricKmh = day[0].geocentricKmh;
  FindDayExtremes(d, [day](int k) { return day[k - 1].topocentricKmh; });
  return d;
}

}  // namespace heliovel
