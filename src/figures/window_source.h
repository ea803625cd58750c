#pragma once
// The window's hour passes handed to the printout writers a run of days at a time, computed
// on every core and delivered in order, or read from figures already in memory (--plot).
#include <cstddef>
#include <functional>
#include <vector>

#include "figures/kinds.h"
#include "figures/progress.h"
#include "figures/site_passes.h"
#include "figures/utc_rows.h"
#include "figures/window.h"

namespace heliovel {

// A run of days of the window as a writer reads it: every site's passes of those days. A
// computed run is handed over a day at a time (so that no more than a day of passes is
// held), each part of a run after the one before; partOfRun 0 begins the run. Paired by UTC
// instant (byInstant), the days are UTC days and row 24 d + h is the instant h:00 UTC of
// day d, each site's figures those of its pass at that instant (rows[s] says which, or that
// there is none: the pass's figures are then left zero); paired by zone clock, row 24 d + k
// - 1 is every site's pass k of day d of its own zone clock.
struct RunView {
  std::size_t partOfRun = 0;
  std::size_t firstDay = 0;  // index of the run's first day in the window
  std::size_t days = 0;
  CivilDate first;                            // the run's first date
  std::vector<const HourFigures*> passes;     // [site] 24 * days passes, pass k of day d at 24 d + k - 1
  std::vector<const TrueSkyChange*> trueSky;  // [site] the same passes' true-sky changes; empty without
  std::vector<const MoonSkyChange*> moon;     // [site] the same passes' Moon changes; empty without
  std::vector<double> leadVelocityKmh;        // [site] geocentric velocity of the pass before the run's first
  std::vector<const RowPass*> rows;           // [site] each row's pass: zone-clock date and hour, UTC instant
  bool byInstant = false;

  // MatchVelocityKmh: the velocity of kind (its figures in the view) of site s's pass i.
  double MatchVelocityKmh(MatchKind kind, std::size_t s, std::size_t i) const {
    return heliovel::MatchVelocityKmh(kind, passes[s][i], trueSky.empty() ? nullptr : trueSky[s] + i,
                                      moon.empty() ? nullptr : moon[s] + i);
  }
};

// The passes of a day of a run: every site's run begun the day before the run's first day,
// so that its figures are those of one unbroken run from the day before the window.
struct RunPasses {
  std::vector<SitePasses> sites;
  std::vector<std::vector<HourFigures>> passes;     // [site] the day's 24
  std::vector<std::vector<TrueSkyChange>> trueSky;  // [site] the day's 24
  std::vector<std::vector<MoonSkyChange>> moon;     // [site] the day's 24
  std::vector<std::vector<RowPass>> rows;           // [site] the day's 24
  RunView view;
};

class WindowSource {
 public:
  // The window first to last (first <= last) of sites (latitude, longitude and elevation
  // set), computed as it is read; with trueSky (only when TrueSkyAvailable) every pass's
  // true-sky change too, with moon (the same) every pass's Moon change over the same hour.
  // matchOn: the velocities the writers' MATCH compares (their figures asked for). clock kUtc
  // with two sites or more pairs the rows at the same UTC instant, the window's dates then UTC
  // dates; otherwise a row is every site's pass of the same hour of its own zone clock.
  WindowSource(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last, double matchKmh,
               bool trueSky, bool moon = false, MatchKind matchOn = MatchKind::kDoppler,
               RowClock clock = RowClock::kZone);
  // The window of figures held in memory (which must outlive the source), paired by zone
  // clock.
  explicit WindowSource(const WindowFigures& figures);

  const std::vector<ObserverSite>& sites() const { return sites_; }  // with their geometry
  const CivilDate& first() const { return first_; }
  const CivilDate& last() const { return last_; }
  std::size_t DayCount() const { return dayCount_; }
  double matchKmh() const { return matchKmh_; }
  bool HasTrueSky() const { return trueSky_; }
  bool HasMoon() const { return moon_; }
  // UseRate: the true-sky and Moon figures over each pass's hour (kHour, the default) or the
  // rates at its start (kInstant), from the same instants' fits.
  void UseRate(SkyRate rate) { rate_ = rate; }
  SkyRate rate() const { return rate_; }
  MatchKind matchOn() const { return matchOn_; }
  bool PairsByInstant() const { return byInstant_; }

  // Slots: the number of run results ForEachRun's callers keep (slot 0 to Slots() - 1).
  std::size_t Slots() const;
  // ForEachRun: format(view, slot) for every part of every run of days (in order within the
  // run), on worker threads, then
  // deliver(run, slot) on the calling thread for the runs in order (run 0 begins with the
  // first day); a slot is reused once delivered. deliver returns false to stop. Returns true
  // when every run was delivered. RunCount: how many runs there are.
  std::size_t RunCount() const { return runCount_; }
  // ShowProgress: every pass of ForEachRun reports the days it has delivered to progress.
  void ShowProgress(Progress* progress) { progress_ = progress; }
  // coresForOutput: cores left to moving the bytes, for rows that cost less to compute than
  // to write (the writing thread and a pipe's reader then each keep a core busy); taken only
  // from more than coresForOutput + 2 workers.
  bool ForEachRun(const std::function<void(const RunView& view, std::size_t slot)>& format,
                  const std::function<bool(std::size_t run, std::size_t slot)>& deliver,
                  std::size_t coresForOutput = 0) const;

 private:
  // PlanRuns: the runs' length and the workers, from the days, the sites and the cores.
  void PlanRuns();
  // ComputeRun: the parts of the run of days days from first (day firstDay of the window).
  void ComputeRun(const CivilDate& first, std::size_t firstDay, std::size_t days, std::size_t slot,
                  const std::function<void(const RunView&, std::size_t)>& format) const;
  // ComputeInstantRun: the same paired by UTC instant, first a UTC date.
  void ComputeInstantRun(const CivilDate& first, std::size_t firstDay, std::size_t days, std::size_t slot,
                         const std::function<void(const RunView&, std::size_t)>& format) const;

  std::vector<ObserverSite> sites_;
  CivilDate first_;
  CivilDate last_;
  std::size_t dayCount_ = 0;
  double matchKmh_ = 10;
  bool trueSky_ = false;
  bool moon_ = false;
  MatchKind matchOn_ = MatchKind::kDoppler;
  SkyRate rate_ = SkyRate::kHour;
  bool byInstant_ = false;
  const WindowFigures* memory_ = nullptr;
  Progress* progress_ = nullptr;
  std::size_t workers_ = 1;
  std::size_t runDays_ = 1;
  std::size_t runCount_ = 0;
};

}  // namespace heliovel
