// Rows paired at the same UTC instant: the streamed runs give, instant by instant, the first
// pass of each site's one unbroken run that begins at that instant, across the classic
// daylight-saving weeks (an instant repeated, one skipped) and a year's end.
#include "figures/utc_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "figures/site_passes.h"
#include "figures/window_source.h"
#include "forms/csv_form.h"
#include "forms/text_form.h"
#include "support/printout_support.h"
#include "support/same_bits.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/moon_sky.h"
#include "truesky/sky_hours.h"
#include "truesky/sky_time.h"
#endif

namespace heliovel {
namespace {

using heliovel_test::SameBits;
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

TEST(UtcRows, PassInstantIsTheZoneClockHourPlusTheMeridiansOffset) {
  struct Case {
    CivilDate date;
    int k;
    double meridian;
    long long utc;
  } const cases[] = {
      {{1970, 1, 1}, 1, 0, 0},
      // The classic 1995 perihelion pass of 46,124: JAN 2 22:00 of the 120 W clock is
      // JAN 3 06:00 UTC.
      {{1995, 1, 2}, 23, 120, 789112800},
      // Daylight time, 105 W: 7 hours.
      {{1996, 7, 4}, 3, 105, 836470800},
      // East of Greenwich the offset is taken off, into the day before.
      {{2000, 1, 1}, 1, -150, 946684800 - 10 * 3600},
      // A meridian of whole degrees but not whole hours: 4 minutes a degree.
      {{2000, 1, 1}, 1, 124, 946684800 + 124 * 240},
  };
  for (const Case& c : cases) EXPECT_EQ(PassInstant(c.date, c.k, c.meridian), c.utc) << c.k << " " << c.meridian;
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
    const WindowSource source(sites, w.first, w.last, 10, TrueSkyAvailable(), TrueSkyAvailable(), MatchKind::kDoppler,
                              RowClock::kUtc);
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
#ifdef HELIOVEL_HAVE_TRUESKY
              // The Moon's change over the same pass, as a lone pass computes it.
              TrueSkyHours hours(TrueSkyBodies::kSunAndMoon);
              const MoonSkyChange moon =
                  MoonSkyHourChange({sites[s].latitudeDeg, sites[s].longitudeDeg, sites[s].elevationFeet},
                                    hours.HourAt(ZoneClockToUtcJd(want->date.year, want->date.month, want->date.day,
                                                                  want->k - 1, want->f.zoneMeridianDeg)));
              EXPECT_EQ(std::memcmp(&moon, &v.moon[s][r], sizeof moon), 0) << "site " << s + 1 << " instant " << t;
#endif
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

std::string Csv(const WindowSource& source, const std::vector<SiteSpec>& specs = {}) {
  std::string out;
  WriteCsv(
      source, PrintoutKind::kScan, [&](std::string_view b) { return out += b, true; }, std::nullopt, specs);
  return out;
}

// Where the zone clock skips an instant, that site's cells are empty and nothing matches; the
// CSV keeps the instant and the site in a row of empty fields; the other site's row stays.
TEST(UtcRows, FormsLeaveASkippedInstantEmpty) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33)};
  // 23 April 1995: the clocks move to daylight time at 01:00 and back at 12:00, so that site
  // 1 (120 W) has no pass at 19:00 UTC and two at 08:00, site 2 (75 W) none at 16:00.
  const WindowSource source(sites, {1995, 4, 23}, {1995, 4, 23}, 2000, false, false, MatchKind::kDoppler,
                            RowClock::kUtc);
  const std::vector<std::string> csv = heliovel_test::Lines(Csv(source));
  ASSERT_EQ(csv.size(), 1u + 2 * 24);
  EXPECT_EQ(csv[0].substr(0, 19), "date,hour,utc,site,");
  const auto commas = [](const std::string& l) { return std::count(l.begin(), l.end(), ','); };
  for (const std::string& l : csv) EXPECT_EQ(commas(l), commas(csv[0])) << l;
  EXPECT_EQ(csv[1].substr(0, 40), "1995-04-22,16:00,1995-04-23T00:00:00Z,1,");
  EXPECT_EQ(csv[2].substr(0, 40), "1995-04-22,19:00,1995-04-23T00:00:00Z,2,");
  EXPECT_EQ(csv[1 + 2 * 19], ",,1995-04-23T19:00:00Z,1,46,124,0,,,,,,,,,,,,,0");
  EXPECT_EQ(csv[2 + 2 * 19].substr(0, 40), "1995-04-23,14:00,1995-04-23T19:00:00Z,2,");
  EXPECT_EQ(csv[2 + 2 * 19].back(), '0');
  EXPECT_EQ(csv[1 + 2 * 8].substr(0, 40), "1995-04-23,00:00,1995-04-23T08:00:00Z,1,");  // the first of two
  EXPECT_EQ(csv[2 + 2 * 18].back(), '1');  // within 2000 km/h wherever both have a pass

  const TextPrintout text(source, PrintoutSubject{});
  const TextLayout& l = text.Layout();
  ASSERT_EQ(l.bands.size(), 2u);
  EXPECT_EQ(l.bands[0].head1, "DATE        HOUR  ZONE     DIST.    DEC.  GEOC. DOPP. MATCH");
  EXPECT_EQ(l.bands[0].head2, "(UTC)       (UTC) CLOCK    (AU)            VEL.  VEL.");
  std::vector<std::string> rows;
  text.WriteBandRows(0, [&](std::string_view b) {
    for (const std::string& r : heliovel_test::Lines(std::string(b))) rows.push_back(r);
    return true;
  });
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows[19], "APR 23 1995 19:00");
  EXPECT_EQ(rows[18].substr(0, 26), "APR 23 1995 18:00 23 11:00");
  EXPECT_EQ(rows[20].substr(0, 26), "APR 23 1995 20:00 23 12:00");
  EXPECT_EQ(l.summary, "Matched hours: 22 of 24 (all sites within 2000 Km/Hr)");
  std::string notes;
  for (const std::string& n : l.notes) notes += n + " ";
  EXPECT_NE(notes.find("Rows are paired at the same UTC instant"), std::string::npos) << notes;
}

// A site's time zone: the instant's civil time beside its classic clock, in the text and the
// CSV; an empty local_time for a site without a zone.
TEST(UtcRows, LocalTimeOfTheInstant) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(52.52, -13.40, 111.5)};
  const std::vector<SiteSpec> specs = {{sites[0], "", ""}, {sites[1], "Europe/Berlin", ""}};
  const WindowSource source(sites, {1995, 7, 4}, {1995, 7, 4}, 10, false, false, MatchKind::kDoppler, RowClock::kUtc);
  const std::vector<std::string> csv = heliovel_test::Lines(Csv(source, specs));
  EXPECT_EQ(csv[0].substr(0, 30), "date,hour,utc,local_time,site,");
  EXPECT_EQ(csv[1 + 2 * 12].substr(0, 41), "1995-07-04,05:00,1995-07-04T12:00:00Z,,1,");
  EXPECT_EQ(csv[2 + 2 * 12].substr(0, 66), "1995-07-04,14:00,1995-07-04T12:00:00Z,1995-07-04T14:00:00+02:00,2,");
  PrintoutSubject subject;
  subject.siteSpecs = specs;
  const TextPrintout text(source, subject);
  ASSERT_EQ(text.Layout().bands.size(), 2u);
  EXPECT_EQ(text.Layout().bands[1].head1.substr(0, 38), "DATE       HOUR  ZONE     LOCAL       ");
  std::string band;
  text.WriteBandRows(1, [&](std::string_view b) { return band += b, true; });
  EXPECT_NE(band.find("\nJUL 4 1995 12:00 04 14:00 07-04 14:00 "), std::string::npos) << band;
}

// A skipped instant with the Moon, the true sky and the Hz columns: every field and cell of
// the site is empty, in every band of it, and the CSV's rows keep one width.
TEST(UtcRows, SkippedInstantEmptyWithEveryFigure) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33)};
  const bool sky = TrueSkyAvailable();
  const WindowSource source(sites, {1995, 4, 23}, {1995, 4, 23}, 10, sky, sky, MatchKind::kDoppler, RowClock::kUtc);
  std::string out;
  ASSERT_TRUE(WriteCsv(
      source, PrintoutKind::kScan, [&](std::string_view b) { return out += b, true; }, 1420.405752));
  const std::vector<std::string> csv = heliovel_test::Lines(out);
  const auto commas = [](const std::string& l) { return std::count(l.begin(), l.end(), ','); };
  for (const std::string& l : csv) EXPECT_EQ(commas(l), commas(csv[0])) << l;
  const std::string skipped = ",,1995-04-23T19:00:00Z,1,46,124,0,";
  EXPECT_EQ(csv[1 + 2 * 19], skipped + std::string(commas(csv[0]) - commas(skipped) - 1, ',') + ",0");

  PrintoutSubject subject;
  subject.freqMhz = 1420.405752;
  const TextPrintout text(source, subject);
  const TextLayout& l = text.Layout();
  for (std::size_t b = 0; b < l.bands.size(); ++b) {
    std::vector<std::string> rows;
    text.WriteBandRows(b, [&](std::string_view t) {
      for (const std::string& r : heliovel_test::Lines(std::string(t))) rows.push_back(r);
      return true;
    });
    ASSERT_EQ(rows.size(), 24u);
    const bool site1 = l.bands[b].label.find("SITE 1") != std::string::npos;
    EXPECT_EQ(rows[19] == "APR 23 1995 19:00", site1) << l.bands[b].label << "\n" << rows[19];
  }
}

// Every figure asked for beside the clock columns of sites with a zone: no line of the text
// form over the width, on either pairing.
TEST(UtcRows, ClockColumnsWithEveryFigureKeepTheWidth) {
  const std::vector<ObserverSite> sites = {Site(52.52, -13.40, 111.5), Site(-33.87, -151.21, 190)};
  const std::vector<SiteSpec> specs = {{sites[0], "Europe/Berlin", ""}, {sites[1], "Australia/Sydney", ""}};
  const bool sky = TrueSkyAvailable();
  for (RowClock clock : {RowClock::kUtc, RowClock::kZone}) {
    for (PrintoutKind kind : {PrintoutKind::kScan, PrintoutKind::kOverview}) {
      SCOPED_TRACE(std::string(clock == RowClock::kUtc ? "utc " : "zone ") +
                   (kind == PrintoutKind::kScan ? "scan" : "overview"));
      const WindowSource source(sites, {1995, 7, 3}, {1995, 7, 4}, 10, sky, sky, MatchKind::kDoppler, clock);
      PrintoutSubject subject;
      subject.kind = kind;
      subject.siteSpecs = specs;
      subject.freqMhz = 1420.405752;
      const TextPrintout text(source, subject);
      std::string out;
      ASSERT_TRUE(WriteText(text, [&](std::string_view b) { return out += b, true; }));
      for (const std::string& line : heliovel_test::Lines(out)) EXPECT_LE(line.size(), kTextWidth) << line;
    }
  }
}

}  // namespace
}  // namespace heliovel
