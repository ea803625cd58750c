#pragma once
// The figures of a printout window: every hour pass of every site, computed from the day
// before the window, with the hours where the sites' Doppler velocities match.
#include <optional>
#include <vector>

#include "doppler/observer_site.h"
#include "figures/civil_date.h"
#include "figures/kinds.h"
#include "figures/site_passes.h"
#include "truesky/doppler_shift.h"  // DopplerShiftHz, the shift of --freq
#include "truesky/moon_sky.h"
#include "truesky/true_sky.h"

namespace heliovel {

// The hour pass at which the geocentric separation velocity changes sign: from negative to
// not negative at perihelion, from positive to not positive at aphelion.
struct ApsisPass {
  Apsis kind = Apsis::kPerihelion;
  CivilDate date;
  int hour = 1;  // pass number k, 1 to 24 (zone clock hour k - 1)
};

// FindApsis: the first such pass of year for site (latitude, longitude, elevation set),
// the passes computed from 31 December of the year before; nothing if the year has none.
std::optional<ApsisPass> FindApsis(const ObserverSite& site, int year, Apsis kind);

struct WindowFigures {
  std::vector<CivilDate> dates;                  // every date of the window, in order
  std::vector<ObserverSite> sites;               // with their geometry
  std::vector<std::vector<HourFigures>> passes;  // [site][24 * day index + k - 1]
  std::vector<double> leadVelocityKmh;           // [site] geocentric velocity of the pass before the window
  double matchKmh = 10;
  MatchKind matchOn = MatchKind::kDoppler;  // the velocities matched compares
  std::vector<char> matched;                // [pass]; empty with fewer than two sites
  std::vector<ApsisPass> apsides;           // sign changes of site 1 inside the window
  // [site][pass] the true-sky range changes over the pass's zone-clock hour (k - 1):00 to
  // k:00, km/h; empty unless asked for (--true-sky).
  std::vector<std::vector<TrueSkyChange>> trueSky;
  std::vector<std::vector<MoonSkyChange>> moon;  // [site][pass], empty unless --moon
  SkyRate rate = SkyRate::kHour;                 // trueSky and moon: over the hour or at its start

  std::size_t PassCount() const { return dates.size() * 24; }
  std::size_t MatchedCount() const;
  // MatchedHoursOfDay: the matched passes of the day with index dayIndex.
  int MatchedHoursOfDay(std::size_t dayIndex) const;
};

// TrueSkyAvailable: the program was built with ERFA, so that ComputeWindow can give the
// true-sky changes.
bool TrueSkyAvailable();

// ComputeWindow: the passes of every site from first to last (first <= last), each site's
// run begun on the day before first; matchKmh as --match gives it (km/h). With withTrueSky
// (only when TrueSkyAvailable) also every pass's true-sky change; without it no ERFA routine
// is called. With withMoon (only when TrueSkyAvailable) also every pass's Moon change over the
// same hour; with rate kInstant both are the rates at the pass's start. matched compares the velocities of matchOn
// (whose figures must be asked for). Every pass of every site is held: for the plot; the printouts' rows are written
// from a WindowSource as they are computed.
WindowFigures ComputeWindow(const std::vector<ObserverSite>& sites, const CivilDate& first, const CivilDate& last,
                            double matchKmh, bool withTrueSky = false, bool withMoon = false,
                            MatchKind matchOn = MatchKind::kDoppler, SkyRate rate = SkyRate::kHour);

// PassTrueSkyChange: the true-sky change of hour pass k (1 to 24) of date at site, over the
// zone-clock hour (k - 1):00 to k:00 of the pass's zone meridian (degrees west, the
// daylight-saving shift included), as the printed rows have it (TrueSkyHours: the same bits as
// a window's pass). Only when TrueSkyAvailable.
TrueSkyChange PassTrueSkyChange(const ObserverSite& site, const CivilDate& date, int k, double zoneMeridianDeg);

// MatchVelocityKmh: the velocity (km/h) of kind that MATCH compares: the pass's Doppler
// velocity, or the topocentric change of trueSky or of moon (each may be null when its kind
// is not asked for). The second form: that of site s's pass i of w.
double MatchVelocityKmh(MatchKind kind, const HourFigures& pass, const TrueSkyChange* trueSky,
                        const MoonSkyChange* moon);
double MatchVelocityKmh(const WindowFigures& w, MatchKind kind, std::size_t s, std::size_t i);

// HoursMatch: the Doppler velocities (km/h) lie within matchKmh of each other.
bool HoursMatch(const std::vector<double>& dopplerKmh, double matchKmh);
bool HoursMatch(const double* dopplerKmh, std::size_t n, double matchKmh);

// AppendApsides: the apsides at pass k of date, whose geocentric velocity is now (km/h) after
// before at the pass before it.
void AppendApsides(std::vector<ApsisPass>& out, double before, double now, const CivilDate& date, int k);

// The day's summary for the overview, from its 24 passes.
struct DaySummary {
  const HourFigures* midnight = nullptr;  // pass 1, 00:00
  double lowestKmh = 0;
  int lowestHour = 1;  // pass number of the first lowest value
  double highestKmh = 0;
  int highestHour = 1;  // pass number of the first highest value
};
DaySummary SummarizeDay(const std::vector<HourFigures>& passes, std::size_t dayIndex);
DaySummary SummarizeDay(const HourFigures* day);  // the day's 24 passes

// The day's true-sky summary for the overview, mirroring the classic one: the geocentric
// change over 00:00-01:00 and the day's lowest and highest topocentric change (km/h).
struct TrueSkyDaySummary {
  double geocentricKmh = 0;  // pass 1, 00:00 to 01:00
  double lowestKmh = 0;
  int lowestHour = 1;  // pass number of the first lowest topocentric change
  double highestKmh = 0;
  int highestHour = 1;  // pass number of the first highest topocentric change
};
TrueSkyDaySummary SummarizeTrueSkyDay(const std::vector<TrueSkyChange>& changes, std::size_t dayIndex);
TrueSkyDaySummary SummarizeTrueSkyDay(const TrueSkyChange* day);  // the day's 24 changes

// The day's Moon figures for the overview, chosen as the true sky's: the same fields.
using MoonSkyDaySummary = TrueSkyDaySummary;

// SummarizeMoonDay: the overview's Moon figures of a day from its 24 changes (hour
// 00:00-01:00 first), chosen as the true-sky ones are. A NaN topocentric change is never a
// lowest or highest one after the first hour.
MoonSkyDaySummary SummarizeMoonDay(const MoonSkyChange* day);

}  // namespace heliovel
