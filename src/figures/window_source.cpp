#include "figures/window_source.h"

#include <algorithm>
#include <limits>

#include "figures/ordered_work.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/sky_hours.h"
#endif

namespace heliovel {
namespace {

// A run's passes: enough that the day begun before it costs little (about 4,000 passes,
// every site), yet about four runs per worker where the window allows it, so that the cores
// share the work evenly; 8 days at least where the window gives every worker that much, fewer
// so that a short window still uses every core.
constexpr std::size_t kPassesPerRun = 4096;
constexpr std::size_t kRunsPerWorker = 4;
constexpr std::size_t kFewestRunDays = 8;
// The runs in flight (SlotCount of the workers) hold every site's passes and rows until they
// are written: at most about this many passes, so that memory is bounded by the work in
// flight, not by the number of sites times a run (many sites get short runs and fewer cores).
constexpr std::size_t kPassesInFlight = std::size_t{3} << 17;

struct RunPlan {
  std::size_t days = 1;
  std::size_t workers = 1;
};

// PlanRuns: weight counts a pass's figures and row in passes of the classic figures alone
// (the true sky's and the Moon's each about as much again).
RunPlan PlanRuns(std::size_t days, std::size_t sites, std::size_t workers, std::size_t weight) {
  const std::size_t sitePasses = 24 * std::max<std::size_t>(sites, 1);
  const std::size_t inFlight = kPassesInFlight / weight;
  const std::size_t bySize = std::max<std::size_t>(1, kPassesPerRun / sitePasses);
  const std::size_t byShare = (days + kRunsPerWorker * workers - 1) / (kRunsPerWorker * workers);
  const std::size_t fewest = std::clamp<std::size_t>(days / workers, 1, kFewestRunDays);
  RunPlan plan;
  plan.days = std::max(fewest, std::min(bySize, byShare));
  plan.days = std::min(plan.days, std::max<std::size_t>(1, inFlight / (SlotCount(workers) * sitePasses)));
  plan.workers = workers;
  while (plan.workers > 1 && SlotCount(plan.workers) * plan.days * sitePasses > inFlight) --plan.workers;
  const std::size_t runs = (days + plan.days - 1) / plan.days;
  plan.workers = std::min(plan.workers, runs);
  return plan;
}

#ifdef HELIOVEL_HAVE_TRUESKY
// The true-sky and Moon changes of a run's passes. Sites share instants (every instant of
// every site is a whole UTC hour) and an hour's end is the next hour's start: each instant's
// site-independent part (its times, the Earth's orientation, the Sun and, when asked for, the
// Moon) is computed once per run, from the fits of a TrueSkyTrack, and each site adds only
// its place.
class SkyOfRun {
 public:
  SkyOfRun(bool trueSky, bool moon, SkyRate rate)
      : trueSky_(trueSky),
        moon_(moon),
        instant_(rate == SkyRate::kInstant),
        hours_(moon ? TrueSkyBodies::kSunAndMoon : TrueSkyBodies::kSun) {}

  // Fill: the changes of a site's day of passes into trueSky and moon ([24] each; null when
  // not asked for).
  void Fill(const ObserverSite& site, const CivilDate& date, const std::array<HourFigures, 24>& day,
            TrueSkyChange* trueSky, MoonSkyChange* moon) {
    for (std::size_t i = 0; i < 24; ++i) {
      Pass(site, date, static_cast<int>(i) + 1, day[i].zoneMeridianDeg, trueSky + (trueSky_ ? i : 0),
           moon + (moon_ ? i : 0));
    }
  }
  // Pass: the changes of one pass (k of date, at the zone meridian in degrees west) into
  // *trueSky and *moon where asked for.
  void Pass(const ObserverSite& site, const CivilDate& date, int k, double zoneMeridianDeg, TrueSkyChange* trueSky,
            MoonSkyChange* moon) {
    if (!trueSky_ && !moon_) return;
    const TrueSkySite at{site.latitudeDeg, site.longitudeDeg, site.elevationFeet};
    const double utcJd = ZoneClockToUtcJd(date.year, date.month, date.day, k - 1, zoneMeridianDeg);
    if (instant_) {
      const TrueSkyMotion motion = hours_.MotionAt(utcJd);
      if (trueSky_) *trueSky = TrueSkyRateAt(at, motion);
      if (moon_) *moon = MoonSkyRateAt(at, motion);
      return;
    }
    const TrueSkyHour hour = hours_.HourAt(utcJd);
    if (trueSky_) *trueSky = TrueSkyHourChange(at, hour);
    if (moon_) *moon = MoonSkyHourChange(at, hour);
  }

 private:
  bool trueSky_;
  bool moon_;
  bool instant_;        // the rates at the pass's start rather than the changes over its hour
  TrueSkyHours hours_;  // a run's instants
};
#else
// Without ERFA no sky is asked for (the command line refuses it); the changes stay unknown.
class SkyOfRun {
 public:
  SkyOfRun(bool, bool, SkyRate) {}
  void Fill(const ObserverSite& site, const CivilDate& date, const std::array<HourFigures, 24>& day,
            TrueSkyChange* trueSky, MoonSkyChange* moon) {
    for (std::size_t i = 0; i < 24; ++i) {
      Pass(site, date, static_cast<int>(i) + 1, day[i].zoneMeridianDeg, trueSky == nullptr ? nullptr : trueSky + i,
           moon == nullptr ? nullptr : moon + i);
    }
  }
  void Pass(const ObserverSite& site, const CivilDate& date, int k, double zoneMeridianDeg, TrueSkyChange* trueSky,
            MoonSkyChange* moon) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (trueSky != nullptr) *trueSky = PassTrueSkyChange(site, date, k, zoneMeridianDeg);
    if (moon != nullptr) *moon = {kNaN, kNaN, kNaN};
  }
};
#endif

}  // namespace

WindowSource::WindowSource(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last,
                           double matchKmh, bool trueSky, bool moon, MatchKind matchOn, RowClock clock)
    : first_(first), last_(last), matchKmh_(matchKmh), trueSky_(trueSky), moon_(moon), matchOn_(matchOn) {
  for (const ObserverSite& s : sites) sites_.push_back(SitePasses(s).site());
  // One site pairs with nothing: its rows are its passes, as on the zone clock.
  byInstant_ = clock == RowClock::kUtc && sites_.size() >= 2;
  dayCount_ = static_cast<std::size_t>(DaysSinceEpoch(last) - DaysSinceEpoch(first) + 1);
  PlanRuns();
}

WindowSource::WindowSource(const WindowFigures& figures)
    : sites_(figures.sites),
      first_(figures.dates.front()),
      last_(figures.dates.back()),
      dayCount_(figures.dates.size()),
      matchKmh_(figures.matchKmh),
      trueSky_(!figures.trueSky.empty()),
      moon_(!figures.moon.empty()),
      matchOn_(figures.matchOn),
      rate_(figures.rate),
      memory_(&figures) {
  PlanRuns();
}

void WindowSource::PlanRuns() {
  const std::size_t weight = 1 + (trueSky_ ? 1 : 0) + (moon_ ? 1 : 0);
  const RunPlan plan = heliovel::PlanRuns(dayCount_, sites_.size(), WorkerCount(), weight);
  runDays_ = plan.days;
  runCount_ = (dayCount_ + runDays_ - 1) / runDays_;
  workers_ = plan.workers;
}

void WindowSource::ComputeRun(const CivilDate& first, std::size_t firstDay, std::size_t days, std::size_t slot,
                              const std::function<void(const RunView&, std::size_t)>& format) const {
  RunPasses r;
  const std::size_t n = sites_.size();
  r.passes.assign(n, std::vector<HourFigures>(24));
  r.trueSky.assign(trueSky_ ? n : 0, std::vector<TrueSkyChange>(24));
  r.moon.assign(moon_ ? n : 0, std::vector<MoonSkyChange>(24));
  r.rows.assign(n, std::vector<RowPass>(24));
  r.view.days = 1;
  r.view.leadVelocityKmh.resize(n);
  for (std::size_t s = 0; s < n; ++s) {
    r.sites.emplace_back(sites_[s]);
    r.view.passes.push_back(r.passes[s].data());
    if (trueSky_) r.view.trueSky.push_back(r.trueSky[s].data());
    if (moon_) r.view.moon.push_back(r.moon[s].data());
    r.view.rows.push_back(r.rows[s].data());
    r.view.leadVelocityKmh[s] = r.sites[s].RunDay(AddDays(first, -1))[23].geocentricVelocityKmh;
  }
  SkyOfRun sky(trueSky_, moon_, rate_);
  CivilDate date = first;
  for (std::size_t d = 0; d < days; ++d, date = AddDays(date, 1)) {
    for (std::size_t s = 0; s < n; ++s) {
      const auto day = r.sites[s].RunDay(date);
      std::copy(day.begin(), day.end(), r.passes[s].begin());
      for (std::size_t i = 0; i < 24; ++i) {
        const int k = static_cast<int>(i) + 1;
        r.rows[s][i] = RowPass{PassInstant(date, k, day[i].zoneMeridianDeg), date, k, true};
      }
      sky.Fill(sites_[s], date, day, trueSky_ ? r.trueSky[s].data() : nullptr, moon_ ? r.moon[s].data() : nullptr);
    }
    r.view.partOfRun = d;
    r.view.firstDay = firstDay + d;
    r.view.first = date;
    format(r.view, slot);
    for (std::size_t s = 0; s < n; ++s) r.view.leadVelocityKmh[s] = r.passes[s][23].geocentricVelocityKmh;
  }
}

void WindowSource::ComputeInstantRun(const CivilDate& first, std::size_t firstDay, std::size_t days, std::size_t slot,
                                     const std::function<void(const RunView&, std::size_t)>& format) const {
  const std::size_t n = sites_.size();
  std::vector<InstantWalk> walks;
  std::vector<std::vector<HourFigures>> passes(n, std::vector<HourFigures>(24));
  std::vector<std::vector<TrueSkyChange>> trueSky(trueSky_ ? n : 0, std::vector<TrueSkyChange>(24));
  std::vector<std::vector<MoonSkyChange>> moon(moon_ ? n : 0, std::vector<MoonSkyChange>(24));
  std::vector<std::vector<RowPass>> rows(n, std::vector<RowPass>(24));
  RunView view;
  view.days = 1;
  view.byInstant = true;
  view.leadVelocityKmh.resize(n);
  const long long firstInstant = DaysSinceEpoch(first) * 86400;
  for (std::size_t s = 0; s < n; ++s) {
    walks.emplace_back(sites_[s], firstInstant);
    view.passes.push_back(passes[s].data());
    if (trueSky_) view.trueSky.push_back(trueSky[s].data());
    if (moon_) view.moon.push_back(moon[s].data());
    view.rows.push_back(rows[s].data());
  }
  SkyOfRun sky(trueSky_, moon_, rate_);
  CivilDate date = first;
  for (std::size_t d = 0; d < days; ++d, date = AddDays(date, 1)) {
    const long long dayInstant = firstInstant + static_cast<long long>(d) * 86400;
    for (std::size_t s = 0; s < n; ++s) {
      bool leadTaken = false;
      for (std::size_t i = 0; i < 24; ++i) {
        const HourFigures* f = walks[s].At(dayInstant + static_cast<long long>(i) * 3600, rows[s][i]);
        passes[s][i] = f != nullptr ? *f : HourFigures{};
        if (trueSky_) trueSky[s][i] = TrueSkyChange{};
        if (moon_) moon[s][i] = MoonSkyChange{};
        if (f == nullptr) continue;
        if (!leadTaken) view.leadVelocityKmh[s] = walks[s].BeforeKmh();
        leadTaken = true;
        sky.Pass(sites_[s], rows[s][i].date, rows[s][i].k, f->zoneMeridianDeg, trueSky_ ? &trueSky[s][i] : nullptr,
                 moon_ ? &moon[s][i] : nullptr);
      }
    }
    view.partOfRun = d;
    view.firstDay = firstDay + d;
    view.first = date;
    format(view, slot);
  }
}

std::size_t WindowSource::Slots() const { return SlotCount(workers_); }

bool WindowSource::ForEachRun(const std::function<void(const RunView&, std::size_t)>& format,
                              const std::function<bool(std::size_t, std::size_t)>& deliver,
                              std::size_t coresForOutput) const {
  const std::size_t workers = workers_ > coresForOutput + 2 ? workers_ - coresForOutput : workers_;
  auto produce = [&](std::size_t run, std::size_t slot) {
    const std::size_t firstDay = run * runDays_;
    const std::size_t days = std::min(runDays_, dayCount_ - firstDay);
    if (memory_ == nullptr && byInstant_) {
      ComputeInstantRun(AddDays(first_, static_cast<long long>(firstDay)), firstDay, days, slot, format);
      return;
    }
    if (memory_ == nullptr) {
      ComputeRun(AddDays(first_, static_cast<long long>(firstDay)), firstDay, days, slot, format);
      return;
    }
    const WindowFigures& w = *memory_;
    RunView view;
    view.firstDay = firstDay;
    view.days = days;
    view.first = w.dates[firstDay];
    for (const std::vector<HourFigures>& p : w.passes) view.passes.push_back(p.data() + 24 * firstDay);
    for (const std::vector<TrueSkyChange>& t : w.trueSky) view.trueSky.push_back(t.data() + 24 * firstDay);
    for (const std::vector<MoonSkyChange>& m : w.moon) view.moon.push_back(m.data() + 24 * firstDay);
    std::vector<std::vector<RowPass>> rows(w.passes.size(), std::vector<RowPass>(24 * days));
    for (std::size_t s = 0; s < w.passes.size(); ++s) {
      for (std::size_t i = 0; i < 24 * days; ++i) {
        const CivilDate& date = w.dates[firstDay + i / 24];
        const int k = static_cast<int>(i % 24) + 1;
        rows[s][i] = RowPass{PassInstant(date, k, w.passes[s][24 * firstDay + i].zoneMeridianDeg), date, k, true};
      }
      view.rows.push_back(rows[s].data());
      view.leadVelocityKmh.push_back(firstDay == 0 ? w.leadVelocityKmh[s]
                                                   : w.passes[s][24 * firstDay - 1].geocentricVelocityKmh);
    }
    format(view, slot);
  };
  if (progress_ == nullptr) return RunInOrder(runCount_, workers, produce, deliver);
  progress_->BeginPass(dayCount_);
  return RunInOrder(runCount_, workers, produce, [&](std::size_t run, std::size_t slot) {
    const bool more = deliver(run, slot);
    const std::size_t done = std::min(dayCount_, (run + 1) * runDays_);
    progress_->Reached(done, AddDays(first_, static_cast<long long>(done) - 1));
    return more;
  });
}

}  // namespace heliovel
