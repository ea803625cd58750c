/*
 * Hands out a window's rows in runs of consecutive days, formatted by workers and then delivered
 * run by run, so that a long window need not be held in memory as a whole. The constructors fix
 * where the rows come from, computed or already in a WindowFigures, and how many days a run has.
 * ForEachRun then chooses between passes by zone clock, passes by UTC instant and the stored
 * figures; all three fill a RunView for the same format function. The first two call it once per
 * day, the last once per run.
 */
#include "printouts/window_source.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "printouts/ordered_work.h"

namespace heliovel {
namespace {

// A run's passes: enough that the day begun before it costs little (about 4,000 passes,
// every site), yet about four runs per worker where the window allows it, so that the cores
// share the work evenly; never under 8 days.
constexpr std::size_t kPassesPerRun = 4096;
constexpr std::size_t kRunsPerWorker = 4;
constexpr std::size_t kFewestRunDays = 8;

// For 365 days, 2 sites and 8 workers the size allows 85 days and the share asks for 12, so a run
// has 12. A 10-day window has a share of 1 and gets the floor of 8. The number of workers must not
// be 0.
std::size_t RunDays(std::size_t days, std::size_t sites, std::size_t workers) {
  const std::size_t bySize = std::max<std::size_t>(1, kPassesPerRun / (24 * std::max<std::size_t>(sites, 1)));
  const std::size_t byShare = (days + kRunsPerWorker * workers - 1) / (kRunsPerWorker * workers);
  return std::max(kFewestRunDays, std::min(bySize, byShare));
}

// The true-sky changes of a run's passes. Every instant of every site is a whole UTC hour,
// so sites share instants: the site-independent part of an instant (its times, the Earth's
// orientation, the Sun) is computed once per run for every pass whose UTC Julian date has the
// same bits, and each site adds only its place.
class SharedTrueSky {
 public:
  TrueSkyChange Change(const ObserverSite& site, const CivilDate& date, int k, double zoneMeridianDeg) {
#ifdef HELIOVEL_HAVE_TRUESKY
    const double utcJd = ZoneClockToUtcJd(date.year, date.month, date.day, k - 1, zoneMeridianDeg);
    std::uint64_t key;
    // The exact bits serve as the key: a value that differs in its last bit is just computed
    // again. Pass 1 at meridian 75 and pass 6 at meridian 0 both start at 05:00 UTC and can share
    // an entry.
    std::memcpy(&key, &utcJd, sizeof key);
    auto at = hours_.find(key);
    if (at == hours_.end()) at = hours_.emplace(key, TrueSkyHourAt(utcJd, 0)).first;
    return TrueSkyHourChange({site.latitudeDeg, site.longitudeDeg, site.elevationFeet}, at->second);
#else
    return PassTrueSkyChange(site, date, k, zoneMeridianDeg);
#endif
  }

 private:
#ifdef HELIOVEL_HAVE_TRUESKY
  std::unordered_map<std::uint64_t, TrueSkyHour> hours_;  // a run's instants, a few hundred
#endif
};

}  // namespace

WindowSource::WindowSource(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last,
                           double matchKmh, bool trueSky, RowClock clock)
    : first_(first), last_(last), matchKmh_(matchKmh), trueSky_(trueSky) {
  for (const ObserverSite& s : sites) sites_.push_back(SitePasses(s).site());
  // One site pairs with nothing: its rows are its passes, as on the zone clock.
  byInstant_ = clock == RowClock::kUtc && sites_.size() >= 2;
  // Both dates count, and last must not be before first, because the difference is turned into an
  // unsigned number.
  dayCount_ = static_cast<std::size_t>(DaysSinceEpoch(last) - DaysSinceEpoch(first) + 1);
  workers_ = WorkerCount();
  runDays_ = RunDays(dayCount_, sites_.size(), workers_);
  runCount_ = (dayCount_ + runDays_ - 1) / runDays_;
  workers_ = std::min(workers_, runCount_);
}

// The passes are not copied, only pointed to, so figures must outlive this object; it also needs
// at least one date.
WindowSource::WindowSource(const WindowFigures& figures)
    : sites_(figures.sites),
      first_(figures.dates.front()),
      last_(figures.dates.back()),
      dayCount_(figures.dates.size()),
      matchKmh_(figures.matchKmh),
      trueSky_(!figures.trueSky.empty()),
      memory_(&figures) {
  workers_ = WorkerCount();
  runDays_ = RunDays(dayCount_, sites_.size(), workers_);
  runCount_ = (dayCount_ + runDays_ - 1) / runDays_;
  workers_ = std::min(workers_, runCount_);
}

// The buffers hold one day and are overwritten by the next, so format must take what it needs from
// the view before it returns. Each run has its own SitePasses for every site and shares no running
// state with other workers.
void WindowSource::ComputeRun(const CivilDate& first, std::size_t firstDay, std::size_t days, std::size_t slot,
                              const std::function<void(const RunView&, std::size_t)>& format) const {
  RunPasses r;
  const std::size_t n = sites_.size();
  r.passes.assign(n, std::vector<HourFigures>(24));
  r.trueSky.assign(trueSky_ ? n : 0, std::vector<TrueSkyChange>(24));
  r.rows.assign(n, std::vector<RowPass>(24));
  r.view.days = 1;
  r.view.leadVelocityKmh.resize(n);
  for (std::size_t s = 0; s < n; ++s) {
    r.sites.emplace_back(sites_[s]);
    r.view.passes.push_back(r.passes[s].data());
    if (trueSky_) r.view.trueSky.push_back(r.trueSky[s].data());
    r.view.rows.push_back(r.rows[s].data());
    r.view.leadVelocityKmh[s] = r.sites[s].RunDay(AddDays(first, -1))[23].geocentricVelocityKmh;
  }
  SharedTrueSky sky;
  CivilDate date = first;
  for (std::size_t d = 0; d < days; ++d, date = AddDays(date, 1)) {
    for (std::size_t s = 0; s < n; ++s) {
      const auto day = r.sites[s].RunDay(date);
      std::copy(day.begin(), day.end(), r.passes[s].begin());
      for (std::size_t i = 0; i < 24; ++i) {
        const int k = static_cast<int>(i) + 1;
        r.rows[s][i] = RowPass{PassInstant(date, k, day[i].zoneMeridianDeg), date, k, true};
      }
      if (!trueSky_) continue;
      for (std::size_t i = 0; i < 24; ++i) {
        r.trueSky[s][i] = sky.Change(sites_[s], date, static_cast<int>(i) + 1, day[i].zoneMeridianDeg);
      }
    }
    r.view.partOfRun = d;
    r.view.firstDay = firstDay + d;
    r.view.first = date;
    format(r.view, slot);
    // This comes after format, which still needs the old value: the hour before the next day's
    // first pass is this day's pass 24.
    for (std::size_t s = 0; s < n; ++s) r.view.leadVelocityKmh[s] = r.passes[s][23].geocentricVelocityKmh;
  }
}

// The rows are the 24 whole hours of a UTC day, and each site's walk is asked for them in rising
// order because it only moves forward. The view's first date is therefore a UTC date, while a row
// that has a pass carries the site's own.
void WindowSource::ComputeInstantRun(const CivilDate& first, std::size_t firstDay, std::size_t days, std::size_t slot,
                                     const std::function<void(const RunView&, std::size_t)>& format) const {
  const std::size_t n = sites_.size();
  std::vector<InstantWalk> walks;
  std::vector<std::vector<HourFigures>> passes(n, std::vector<HourFigures>(24));
  std::vector<std::vector<TrueSkyChange>> trueSky(trueSky_ ? n : 0, std::vector<TrueSkyChange>(24));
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
    view.rows.push_back(rows[s].data());
  }
  SharedTrueSky sky;
  CivilDate date = first;
  for (std::size_t d = 0; d < days; ++d, date = AddDays(date, 1)) {
    const long long dayInstant = firstInstant + static_cast<long long>(d) * 86400;
    for (std::size_t s = 0; s < n; ++s) {
      bool leadTaken = false;
      for (std::size_t i = 0; i < 24; ++i) {
        const HourFigures* f = walks[s].At(dayInstant + static_cast<long long>(i) * 3600, rows[s][i]);
        // When the zone meridian goes from 60 to 75 degrees the next pass starts two hours later,
        // and the UTC hour between has none. Its figures are reset, or those of the day before
        // would stay in the buffer.
        passes[s][i] = f != nullptr ? *f : HourFigures{};
        if (f == nullptr) continue;
        // The walk remembers only the hour before its latest hit, so this must be read before the
        // next call of At.
        if (!leadTaken) view.leadVelocityKmh[s] = walks[s].BeforeKmh();
        leadTaken = true;
        // At meridian 75, 00:00 UTC is pass 20 of the day before, so the row's own date and pass
        // are used.
        if (trueSky_) trueSky[s][i] = sky.Change(sites_[s], rows[s][i].date, rows[s][i].k, f->zoneMeridianDeg);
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
                              const std::function<bool(std::size_t, std::size_t)>& deliver) const {
  auto produce = [&](std::size_t run, std::size_t slot) {
    const std::size_t firstDay = run * runDays_;
    // 365 days in runs of 12 make 31 runs, the last one with days 360 to 364.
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
    std::vector<std::vector<RowPass>> rows(w.passes.size(), std::vector<RowPass>(24 * days));
    for (std::size_t s = 0; s < w.passes.size(); ++s) {
      for (std::size_t i = 0; i < 24 * days; ++i) {
        const CivilDate& date = w.dates[firstDay + i / 24];
        const int k = static_cast<int>(i % 24) + 1;
        rows[s][i] = RowPass{PassInstant(date, k, w.passes[s][24 * firstDay + i].zoneMeridianDeg), date, k, true};
      }
      view.rows.push_back(rows[s].data());
      view.leadVelocityKmh.push_back(firstDay == 0 ? w.leadVelocityKmh[s] : w.passes[s][24 * firstDay - 1].geocentricVelocityKmh);
    }
    format(view, slot);
  };
  if (progress_ == nullptr) return RunInOrder(runCount_, workers_, produce, deliver);
  progress_->BeginPass(dayCount_);
  return RunInOrder(runCount_, workers_, produce, [&](std::size_t run, std::size_t slot) {
    const bool more = deliver(run, slot);
    // After the last of 31 runs of 12 days the product is 372, which the cap brings back to 365.
    // The count takes in every run up to this one, so it relies on delivery in run order. Progress
    // is reported even when deliver returns false.
    const std::size_t done = std::min(dayCount_, (run + 1) * runDays_);
    progress_->Reached(done, AddDays(first_, static_cast<long long>(done) - 1));
    return more;
  });
}

}  // namespace heliovel
