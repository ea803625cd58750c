// Rows paired at the same UTC instant: the streamed runs give, instant by instant, the first
// pass of each site's one unbroken run that begins at that instant, across the classic
// daylight-saving weeks (an instant repeated, one skipped) and a year's end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "printouts/site_passes.h"
#include "printouts/utc_rows.h"
#include "printouts/window_source.h"
#include "support/printout_support.h"

namespace heliovel {
namespace {

using heliovel_test::Site;

struct TimedPass {
  long long utc;
  CivilDate date;
  int k;
  HourFigures f;
  double beforeKmh;  // geocentric velocity of the pass before it
};

// UnbrokenRun: every pass of one run of site from the zone date first to last.
std::vector<TimedPass> UnbrokenRun(const ObserverSite& site, const CivilDate& first, const CivilDate& last) {
  SitePasses run(site);
  double before = run.RunDay(AddDays(first, -1))[23].geocentricVelocityKmh;
  std::vector<TimedPass> out;
  for (CivilDate d = first; d <= last; d = AddDays(d, 1)) {
    const auto day = run.RunDay(d);
    for (int k = 1; k <= 24; ++k) {
      const HourFigures& f = day[static_cast<std::size_t>(k - 1)];
      out.push_back({PassInstant(d, k, f.zoneMeridianDeg), d, k, f, before});
      before = f.geocentricVelocityKmh;
    }
  }
  return out;
}

bool SameBits(const HourFigures& a, const HourFigures& b) {
  const double x[] = {a.currentDay, a.zoneMeridianDeg, a.sunDistanceAu, a.sunDeclinationDeg, a.geocentricVelocityKmh,
                      a.hourly.d1, a.hourly.d2, a.hourly.acceleration, a.hourly.s1, a.hourly.s2, a.hourly.corrected,
                      a.dopplerVelocityKmh};
  const double y[] = {b.currentDay, b.zoneMeridianDeg, b.sunDistanceAu, b.sunDeclinationDeg, b.geocentricVelocityKmh,
                      b.hourly.d1, b.hourly.d2, b.hourly.acceleration, b.hourly.s1, b.hourly.s2, b.hourly.corrected,
                      b.dopplerVelocityKmh};
  return std::memcmp(x, y, sizeof x) == 0;
}

TEST(UtcRows, StreamedRunsAreTheFirstPassOfOneUnbrokenRunAtEachInstant) {
  // Zone clocks 120 W, 75 W, 15 E and 150 E; the classic daylight-saving weeks of spring and
  // autumn, and a year's end.
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 0), Site(52.52, -13.40, 111.5),
                                           Site(-33.87, -151.21, 190)};
  struct Window {
    CivilDate first, last;
  };
  for (const Window& w : {Window{{1995, 4, 18}, {1995, 5, 4}}, Window{{1995, 10, 19}, {1995, 11, 3}},
                          Window{{1995, 12, 22}, {1996, 1, 8}}}) {
    const WindowSource source(sites, w.first, w.last, 10, TrueSkyAvailable(), RowClock::kUtc);
    ASSERT_TRUE(source.PairsByInstant());
    ASSERT_GT(source.RunCount(), 1u);
    std::vector<std::vector<TimedPass>> unbroken;
    for (const ObserverSite& s : sites) unbroken.push_back(UnbrokenRun(s, AddDays(w.first, -3), AddDays(w.last, 3)));
    const long long firstInstant = DaysSinceEpoch(w.first) * 86400;
    std::vector<std::size_t> missing(source.Slots(), 0);
    std::size_t skipped = 0;
    source.ForEachRun(
        [&](const RunView& v, std::size_t slot) {
          EXPECT_TRUE(v.byInstant);
          for (std::size_t s = 0; s < sites.size(); ++s) {
            bool lead = true;
            for (std::size_t r = 0; r < 24 * v.days; ++r) {
              const long long t = firstInstant + static_cast<long long>(24 * v.firstDay + r) * 3600;
              const RowPass& row = v.rows[s][r];
              EXPECT_EQ(row.utcSeconds, t);
              const TimedPass* want = nullptr;
              for (const TimedPass& p : unbroken[s]) {
                if (p.utc == t) {
                  want = &p;
                  break;
                }
              }
              ASSERT_EQ(row.present, want != nullptr) << "site " << s + 1 << " instant " << t;
              if (want == nullptr) {
                ++missing[slot];
                continue;
              }
              EXPECT_EQ(row.date, want->date);
              EXPECT_EQ(row.k, want->k);
              EXPECT_TRUE(SameBits(v.passes[s][r], want->f)) << "site " << s + 1 << " instant " << t;
              if (lead) {
                EXPECT_EQ(v.leadVelocityKmh[s], want->beforeKmh) << "site " << s + 1;
              }
              lead = false;
              if (!v.trueSky.empty()) {
                const TrueSkyChange own = PassTrueSkyChange(sites[s], want->date, want->k, want->f.zoneMeridianDeg);
                EXPECT_EQ(std::memcmp(&own, &v.trueSky[s][r], sizeof own), 0) << "site " << s + 1 << " instant " << t;
              }
            }
          }
        },
        [&](std::size_t, std::size_t slot) {
          skipped += missing[slot];
          missing[slot] = 0;
          return true;
        });
    // The spring week switches to daylight time at 01:00 (repeating an instant) and back at
    // 12:00 (skipping one) each day, the autumn switch at 12:00 skips one; the year's end
    // does neither.
    std::size_t repeated = 0;
    for (const std::vector<TimedPass>& run : unbroken) {
      for (std::size_t i = 1; i < run.size(); ++i) repeated += run[i].utc == run[i - 1].utc ? 1 : 0;
    }
    if (w.first.month == 12) {
      EXPECT_EQ(skipped, 0u);
      EXPECT_EQ(repeated, 0u);
    } else {
      EXPECT_GT(skipped, 0u);
      EXPECT_EQ(repeated > 0, w.first.month == 4);
    }
  }
}

}  // namespace
}  // namespace heliovel
