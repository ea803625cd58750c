#pragma once
// Rows paired at the same UTC instant: one site's hour passes walked instant by instant, and
// where each row's figures of a site come from (its zone-clock date and hour, its instant).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "figures/site_passes.h"
#include "figures/window.h"
#include "sites/local_time.h"
#include "sites/site_spec.h"

namespace heliovel {

// Where a row's figures of one site come from. Paired by zone clock, every row is a pass;
// paired by UTC instant, a row is an instant, and present is false where the site's zone clock
// skips it (its cells are then empty).
struct RowPass {
  long long utcSeconds = 0;  // the row's instant, seconds from 1970-01-01 00:00 UTC
  CivilDate date;            // the pass's zone-clock date
  int k = 1;                 // the pass number, zone clock hour k - 1
  bool present = true;
};

// PassInstant: the UTC instant (seconds from 1970) at which pass k (1 to 24) of date begins
// on the zone clock of meridian zoneMeridianDeg (degrees west, the daylight-saving shift
// included): the zone clock's (k - 1):00 plus zoneMeridianDeg / 15 hours.
long long PassInstant(const CivilDate& date, int k, double zoneMeridianDeg);

// InstantWalk: one site's unbroken run of passes read at whole UTC hours, one after another.
// A zone clock's passes begin at instants that never go back (the classic daylight-saving
// shift repeats an instant, or skips one), so the walk keeps at most a day of passes.
class InstantWalk {
 public:
  // site: latitude, longitude and elevation set; firstUtcSeconds: the first instant At is
  // asked for (a whole hour). The run begins two days of the site's zone clock before it.
  InstantWalk(const ObserverSite& site, long long firstUtcSeconds);

  // At: the first pass of the site that begins at instant t, or nullptr when its zone clock
  // skips t; t goes up by one hour from call to call, from firstUtcSeconds. row is set to
  // where it comes from (present false for none). The pass stays valid until the next call.
  const HourFigures* At(long long t, RowPass& row);
  // BeforeKmh: the geocentric velocity of the pass before the last one At gave.
  double BeforeKmh() const { return before_; }

  const ObserverSite& site() const { return passes_.site(); }

 private:
  void NextDay();

  SitePasses passes_;
  CivilDate date_;  // the zone-clock date of day_
  std::array<HourFigures, 24> day_;
  std::size_t next_ = 0;  // the first pass of day_ not yet behind the walk
  double lastKmh_ = 0;    // geocentric velocity of the last pass behind the walk
  double before_ = 0;
};

// UtcIsoText: the instant as ISO 8601 UTC, "1996-07-05T07:00:00Z".
std::string UtcIsoText(long long utcSeconds);
// DayHourText: "05 07:00", the day of the month and the time of day of the instant counted as
// if UTC (seconds from 1970), for the text form's narrow clock columns.
std::string DayHourText(long long seconds);
// ZoneClockText: "04 23:00", the zone-clock day of the month and hour of row's pass.
std::string ZoneClockText(const RowPass& row);
// CivilTimeAt: the civil time of clock at utcSeconds (seconds from 1970, UTC).
ZoneCivilTime CivilTimeAt(const LocalClock& clock, long long utcSeconds);
// LocalTimeText: "07-04 14:00", the civil month, day, hour and minute of t.
std::string LocalTimeText(const ZoneCivilTime& t);

// LocalClocks: [site] the clock of the site's IANA zone, nothing for a site without one
// (siteSpecs may be shorter than sites, or empty).
std::vector<std::optional<LocalClock>> LocalClocks(const std::vector<SiteSpec>& siteSpecs, std::size_t sites);
bool AnyLocalClock(const std::vector<std::optional<LocalClock>>& clocks);

// SummarizeRows, SummarizeTrueSkyRows, SummarizeMoonRows: a day's summary from its 24 rows,
// of the passes present only (rows[i].present); midnight is nullptr where 00:00 has no pass
// (the true-sky and Moon geocentric changes are then not figures of the day). With every row
// present, SummarizeDay's (SummarizeTrueSkyDay's, SummarizeMoonDay's).
DaySummary SummarizeRows(const HourFigures* day, const RowPass* rows);
TrueSkyDaySummary SummarizeTrueSkyRows(const TrueSkyChange* day, const RowPass* rows);
MoonSkyDaySummary SummarizeMoonRows(const MoonSkyChange* day, const RowPass* rows);

}  // namespace heliovel
