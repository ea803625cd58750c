// The printouts' --true-sky: every row's true-sky figures are the ERFA hour of that row's zone
// clock (its daylight-saving meridian included), the classic figures stay as they were, and the
// text, the printer pages and the CSV carry the new figures with their kind named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "almanac/calendar.h"
#include "commands/request.h"
#include "figures/window.h"
#include "forms/csv_form.h"
#include "forms/printout.h"
#include "forms/text_form.h"
#include "support/printout_support.h"
#include "support/same_bits.h"
#include "textio/device.h"
#include "truesky/sky_hours.h"

namespace heliovel {
namespace {

using heliovel_test::Lines;
using heliovel_test::SameBits;
using heliovel_test::Site;

// The two pointers cannot turn into strings themselves, so the braces pick the vector's range
// constructor, which converts the words to std::string one after another.
std::vector<std::string> Args(std::initializer_list<const char*> words) { return {words.begin(), words.end()}; }

#ifndef HELIOVEL_HAVE_TRUESKY

// Compiled only where HELIOVEL_HAVE_TRUESKY is undefined. The refusal has to come from parsing the
// request, so no printout is begun without the figures asked for.
TEST(PrintoutTrueSky, RefusedWithoutErfa) {
  EXPECT_FALSE(TrueSkyAvailable());
  try {
    // A parse that returns normally runs into ADD_FAILURE below; only a RequestError leads to the
    // message checks.
    ParsePrintoutRequest(
        Args({"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-01", "--true-sky"}));
    ADD_FAILURE() << "accepted";
  } catch (const RequestError& e) {
    EXPECT_NE(e.message.find("built without ERFA"), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find('\n'), std::string::npos) << e.message;
  }
}

#else

// A blank as separator drops empty pieces, so a run of padding counts once: "a  b" gives 2 cells.
// Other separators keep them, so "a,,b" gives 3 fields and CSV positions stay in step with the
// header. An empty field after a final separator is not returned, because getline has reached the
// end by then.
std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> f;
  std::stringstream in(line);
  for (std::string t; std::getline(in, t, by);) {
    if (by != ' ' || !t.empty()) f.push_back(t);
  }
  return f;
}

// Computes the figures afresh and sets only the kind and the figures; the other Printout members
// keep their defaults. Both end dates belong to the window, so 4 to 5 January gives 48 passes.
Printout Make(PrintoutKind kind, const std::vector<ObserverSite>& sites, CivilDate first, CivilDate last,
              bool trueSky) {
  Printout p;
  p.kind = kind;
  p.figures = ComputeWindow(sites, first, last, 10, trueSky);
  return p;
}

TEST(PrintoutTrueSky, OptionReadAndItsMisuseRefused) {
  const std::vector<std::string> window = {"scan", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-01"};
  // Appends to a copy, so the window itself never holds the option and still serves for the parse
  // without it.
  auto with = [&](std::initializer_list<const char*> more) {
    std::vector<std::string> a = window;
    a.insert(a.end(), more.begin(), more.end());
    return a;
  };
  EXPECT_TRUE(TrueSkyAvailable());
  EXPECT_FALSE(ParsePrintoutRequest(window).trueSky);
  EXPECT_TRUE(ParsePrintoutRequest(with({"--true-sky"})).trueSky);
  // Here the option stands before the site and the dates and the command is the overview, so
  // neither its place among the words nor the scan command may matter.
  EXPECT_TRUE(ParsePrintoutRequest(
                  Args({"overview", "--true-sky", "--site", "46,124", "--from", "1995-01-01", "--to", "1995-01-02"}))
                  .trueSky);
  struct Refusal {
    std::vector<std::string> args;
    const char* named;
  };
  // The named text must appear somewhere in the message; the wording around it is free to change.
  const Refusal refusals[] = {{with({"--true-sky=yes"}), "'--true-sky' takes no value"},
                              {with({"--true-sky", "--true-sky"}), "'--true-sky' is given twice"}};
  for (const Refusal& r : refusals) {
    try {
      ParsePrintoutRequest(r.args);
      ADD_FAILURE() << "accepted: " << r.named;
    } catch (const RequestError& e) {
      EXPECT_NE(e.message.find(r.named), std::string::npos) << e.message;
    }
  }
}

// The meridian each pass must use (degrees west), written out rather than taken from the
// passes: the program's zone for the site, 15 degrees less on its daylight time.
struct HourCase {
  // Becomes the last part of the test's name through the generator below, so it must be unique in
  // the suite and made of letters and digits.
  const char* name;
  ObserverSite site;
  CivilDate first, last;
  // Takes the date and the pass number k, 1 to 24. It is a plain function pointer, so the lambdas
  // in the table can't capture anything.
  double (*meridian)(const CivilDate& date, int k);
  // GoogleTest finds this by argument-dependent lookup and prints the name; otherwise a failure
  // would show the raw bytes of the struct.
  friend void PrintTo(const HourCase& c, std::ostream* os) { *os << c.name; }
};

class TrueSkyRows : public ::testing::TestWithParam<HourCase> {};

// Works each row out a second time from the table's meridian and compares it with what
// ComputeWindow stored, so the window's hour, date and zone are all tested together.
TEST_P(TrueSkyRows, EveryRowIsTheErfaHourOfItsZoneClock) {
  const HourCase& c = GetParam();
  const WindowFigures w = ComputeWindow({c.site}, c.first, c.last, 10, true);
  // These two sizes are asserted, not merely expected, because the loop indexes by them.
  ASSERT_EQ(w.trueSky.size(), 1u);
  ASSERT_EQ(w.trueSky[0].size(), w.PassCount());
  const TrueSkySite site{c.site.latitudeDeg, c.site.longitudeDeg, c.site.elevationFeet};
  TrueSkyHours hours;
  for (std::size_t i = 0; i < w.PassCount(); ++i) {
    // Passes are stored day after day, 24 to a date. For i = 30 the date is dates[1] and k is 7,
    // the row of 06:00 on the zone clock.
    const CivilDate date = w.dates[i / 24];
    const int k = static_cast<int>(i % 24) + 1;
    SCOPED_TRACE(IsoDateText(date) + " pass " + std::to_string(k));
    const double meridian = c.meridian(date, k);
    // Stops the test here on a wrong meridian, since the expected hour below is built from the
    // same value and its mismatch would only hide the cause.
    ASSERT_EQ(w.passes[0][i].zoneMeridianDeg, meridian);
    // Pass k starts at clock hour k - 1, and 15 degrees of west meridian add one hour to reach
    // UTC. Pass 1 at 120 degrees is 00:00 + 8 h = 08:00 UTC; pass 13 at 60 degrees is 12:00 + 4 h
    // = 16:00 UTC.
    const TrueSkyChange expected =
        TrueSkyHourChange(site, hours.HourAt(ZoneClockToUtcJd(date.year, date.month, date.day, k - 1, meridian)));
    // Compared without a tolerance: the window must use the same instant and the same arithmetic
    // as this test, not merely come close.
    EXPECT_EQ(w.trueSky[0][i].topocentricKmh, expected.topocentricKmh);
    EXPECT_EQ(w.trueSky[0][i].geocentricKmh, expected.geocentricKmh);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, TrueSkyRows,
                         ::testing::Values(HourCase{"WinterAtTheDefaultSite",
                                                    Site(46, 124, 0),
                                                    {1995, 1, 3},
                                                    {1995, 1, 4},
                                                    [](const CivilDate&, int) { return 120.0; }},
                                           HourCase{"SummerInDaylightTime",
                                                    Site(40.7, 74, 33),
                                                    {1995, 7, 4},
                                                    {1995, 7, 5},
                                                    [](const CivilDate&, int) { return 60.0; }},
                                           // From 23 April the program's daylight time holds for passes 2 to 12 only,
                                           // until its day count is past the switch.
                                           HourCase{"DaylightTimeBeginsOn23April",
                                                    Site(46, 124, 0),
                                                    {1995, 4, 22},
                                                    {1995, 4, 24},
                                                    [](const CivilDate& d, int k) {
                                                      // The switch makes the UTC instants uneven. On the
                                                      // 23rd, pass 1 is 00:00 + 8 h and pass 2 is 01:00 +
                                                      // 7 h, both 08:00 UTC; pass 12 is 11:00 + 7 h =
                                                      // 18:00 and pass 13 is 12:00 + 8 h = 20:00. A test
                                                      // of evenly spaced hours would fail here.
                                                      return d.day >= 23 && k >= 2 && k <= 12 ? 105.0 : 120.0;
                                                    }}),
                         [](const ::testing::TestParamInfo<HourCase>& info) { return std::string(info.param.name); });

// The classic figures, the text's classic cells and the CSV's classic fields are the same with
// and without --true-sky; without it nothing true-sky is computed or shown.
TEST(PrintoutTrueSky, ClassicFiguresUnchanged) {
  // Two sites and a window that crosses the 23 April change, so the comparison also covers rows on
  // daylight time.
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(40.7, 74, 33)};
  const Printout plain = Make(PrintoutKind::kScan, sites, {1995, 4, 22}, {1995, 4, 23}, false);
  const Printout sky = Make(PrintoutKind::kScan, sites, {1995, 4, 22}, {1995, 4, 23}, true);
  const WindowFigures& a = plain.figures;
  const WindowFigures& b = sky.figures;
  EXPECT_TRUE(a.trueSky.empty());
  ASSERT_EQ(b.trueSky.size(), 2u);
  EXPECT_EQ(a.leadVelocityKmh, b.leadVelocityKmh);
  EXPECT_EQ(a.matched, b.matched);
  for (std::size_t s = 0; s < 2; ++s) {
    for (std::size_t i = 0; i < a.PassCount(); ++i) {
      ASSERT_TRUE(SameBits(a.passes[s][i], b.passes[s][i])) << "site " << s << " pass " << i;
    }
  }
  const std::string plainText = TextForm(plain);
  EXPECT_EQ(plainText.find("CLASSIC"), std::string::npos);
  EXPECT_EQ(plainText.find("TRUE SKY"), std::string::npos);
  // One site per band: each site's date, hour, UTC and classic cells begin its rows, the
  // true-sky cells follow them.
  const TextLayout before = LayOutText(plain);
  const TextLayout after = LayOutText(sky);
  // Two bands for two sites, in both layouts, is what lets the loop take band s for site s.
  ASSERT_EQ(before.bands.size(), 2u);
  ASSERT_EQ(after.bands.size(), 2u);
  for (std::size_t s = 0; s < 2; ++s) {
    for (std::size_t r = 0; r < a.PassCount(); ++r) {
      const std::vector<std::string> was = Split(before.bands[s].rows[r], ' ');
      const std::vector<std::string> now = Split(after.bands[s].rows[r], ' ');
      // Ten cells come before the true-sky pair, which makes 12; a matched row has one more. That
      // extra cell stands last, so positions 10 and 11 hold the true-sky figures in either case.
      ASSERT_EQ(now.size(), 6u + 6u + (b.matched[r] ? 1u : 0u)) << after.bands[s].rows[r];
      EXPECT_EQ(std::vector<std::string>(now.begin(), now.begin() + 10),
                std::vector<std::string>(was.begin(), was.begin() + 10));
      const TrueSkyChange& c = b.trueSky[s][r];
      // The text rounds toward minus infinity, not toward zero: 12.9 prints as 12 and -0.5 as -1.
      // Plain truncation would give 0 for the second.
      EXPECT_EQ(now[10], std::to_string(static_cast<long long>(std::floor(c.topocentricKmh))));
      EXPECT_EQ(now[11], std::to_string(static_cast<long long>(std::floor(c.geocentricKmh))));
    }
  }
  // The CSV without its two new columns is the CSV as it was.
  const std::vector<std::string> plainCsv = Lines(CsvForm(plain));
  const std::vector<std::string> skyCsv = Lines(CsvForm(sky));
  ASSERT_EQ(plainCsv.size(), skyCsv.size());
  const std::vector<std::string> header = Split(skyCsv[0], ',');
  // Gives the position of a column in the header, or the header's length when the name is absent.
  const auto at = [&](const char* name) { return std::find(header.begin(), header.end(), name) - header.begin(); };
  for (std::size_t l = 0; l < skyCsv.size(); ++l) {
    std::vector<std::string> f = Split(skyCsv[l], ',');
    // Removes both columns in one range, which relies on the topocentric column standing directly
    // before the geocentric one. The positions come from the unchanged header and f is split anew
    // for each line, so they hold throughout, the header line itself included.
    f.erase(f.begin() + at("true_sky_topocentric_kmh"), f.begin() + at("true_sky_geocentric_kmh") + 1);
    ASSERT_EQ(f, Split(plainCsv[l], ',')) << skyCsv[l];
  }
}

// The CSV's true-sky fields read back to the very doubles: per row in the scan, per day (the
// 00:00 geocentric change, the topocentric extremes at their first hours) in the overview.
TEST(PrintoutTrueSky, CsvColumnsReadBack) {
  const std::vector<ObserverSite> sites = {Site(46, 124, 0), Site(64.84, 147.72, 446)};
  const Printout scan = Make(PrintoutKind::kScan, sites, {1995, 4, 22}, {1995, 4, 24}, true);
  const WindowFigures& w = scan.figures;
  const std::vector<std::string> lines = Lines(CsvForm(scan));
  // One header, then a line per pass and site: 3 days of 24 passes at 2 sites make 145 lines.
  ASSERT_EQ(lines.size(), 1 + 2 * w.PassCount());
  const std::vector<std::string> header = Split(lines[0], ',');
  // A missing name is reported as a failure but still returns the header's length, so the caller
  // goes on with a position past the last column.
  const auto column = [&](const std::vector<std::string>& h, const char* name) {
    const auto it = std::find(h.begin(), h.end(), name);
    EXPECT_NE(it, h.end()) << name;
    return static_cast<std::size_t>(it - h.begin());
  };
  const std::size_t doppler = column(header, "doppler_velocity_kmh");
  EXPECT_EQ(column(header, "true_sky_topocentric_kmh"), doppler + 1);
  EXPECT_EQ(column(header, "true_sky_geocentric_kmh"), doppler + 2);
  for (std::size_t i = 0; i < w.PassCount(); ++i) {
    for (std::size_t s = 0; s < 2; ++s) {
      const std::vector<std::string> f = Split(lines[1 + 2 * i + s], ',');
      ASSERT_EQ(f.size(), header.size());
      // Equality after strtod holds only if the field carries enough digits to restore the double
      // exactly.
      EXPECT_EQ(std::strtod(f[doppler + 1].c_str(), nullptr), w.trueSky[s][i].topocentricKmh) << f[doppler + 1];
      EXPECT_EQ(std::strtod(f[doppler + 2].c_str(), nullptr), w.trueSky[s][i].geocentricKmh) << f[doppler + 2];
      EXPECT_EQ(f[doppler + 1], ShortestText(w.trueSky[s][i].topocentricKmh));
    }
  }
  // Changes only the kind of a copy, so the overview is formed from the very figures the scan was,
  // and w describes both.
  Printout overview = scan;
  overview.kind = PrintoutKind::kOverview;
  const std::vector<std::string> days = Lines(CsvForm(overview));
  ASSERT_EQ(days.size(), 1 + 2 * w.dates.size());
  const std::vector<std::string> h = Split(days[0], ',');
  const std::size_t geo = column(h, "true_sky_geocentric_kmh");
  // Checks that the five columns are adjacent and in this order, which the offsets from geo below
  // depend on. The extra parentheses around the expected vector keep the commas in its braces from
  // splitting the macro's arguments.
  EXPECT_EQ(std::vector<std::string>(h.begin() + static_cast<long>(geo), h.begin() + static_cast<long>(geo) + 5),
            (std::vector<std::string>{"true_sky_geocentric_kmh", "true_sky_topocentric_lowest_kmh",
                                      "true_sky_topocentric_lowest_hour", "true_sky_topocentric_highest_kmh",
                                      "true_sky_topocentric_highest_hour"}));
  for (std::size_t d = 0; d < w.dates.size(); ++d) {
    for (std::size_t s = 0; s < 2; ++s) {
      const std::vector<std::string> f = Split(days[1 + 2 * d + s], ',');
      // Points at the day's 24 changes, so hours[0] is its 00:00 row and a distance from it, plus
      // one, is the pass number given to HourLabel.
      const TrueSkyChange* hours = w.trueSky[s].data() + 24 * d;
      const auto [low, high] = std::minmax_element(
          hours, hours + 24,
          [](const TrueSkyChange& x, const TrueSkyChange& y) { return x.topocentricKmh < y.topocentricKmh; });
      EXPECT_EQ(std::strtod(f[geo].c_str(), nullptr), hours[0].geocentricKmh);
      EXPECT_EQ(std::strtod(f[geo + 1].c_str(), nullptr), low->topocentricKmh);
      EXPECT_EQ(f[geo + 2], std::string(HourLabel(static_cast<int>(low - hours) + 1)));
      EXPECT_EQ(std::strtod(f[geo + 3].c_str(), nullptr), high->topocentricKmh);
      EXPECT_EQ(f[geo + 4], std::string(HourLabel(static_cast<int>(high - hours) + 1)));
    }
  }
}

// Hours in the summary count from 1. The lowest value -7 stands at indices 2, 3 and 23, so hour 3
// is wanted; the highest, 9, stands at 6 and 7, so hour 7.
TEST(PrintoutTrueSky, DaySummaryTakesTheFirstOfEqualExtremes) {
  std::vector<TrueSkyChange> day(48);
  const double topocentric[24] = {5, 3, -7, -7, 0, 2, 9, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -7};
  // Fills only the second of the two days. The geocentric values run from 100 to 123, so the
  // expected 100 shows that the day's first hour was taken, and from day 1.
  for (std::size_t k = 0; k < 24; ++k) day[24 + k] = {topocentric[k], 100.0 + static_cast<double>(k)};
  const TrueSkyDaySummary s = SummarizeTrueSkyDay(day, 1);
  EXPECT_EQ(s.geocentricKmh, 100);
  EXPECT_EQ(s.lowestKmh, -7);
  EXPECT_EQ(s.lowestHour, 3);
  EXPECT_EQ(s.highestKmh, 9);
  EXPECT_EQ(s.highestHour, 7);
}

// The kinds over their columns: CLASSIC over the program's own figures, TRUE SKY over the new
// ones; site blocks that no longer fit side by side go to further bands within 79 columns.
TEST(PrintoutTrueSky, TextNamesEachKindOverItsColumns) {
  const Printout one = Make(PrintoutKind::kScan, {Site(46, 124, 0)}, {1995, 1, 4}, {1995, 1, 4}, true);
  const TextLayout t = LayOutText(one);
  ASSERT_EQ(t.bands.size(), 1u);
  EXPECT_EQ(t.bands[0].label, "                 --------------------- SITE 1 ---------------------");
  EXPECT_EQ(t.bands[0].kinds, "                          -------- CLASSIC -------- -- TRUE SKY ---");
  EXPECT_EQ(t.bands[0].head1, "DATE       HOUR  UTC      DIST.   DEC.  GEOC. DOPP.  TOPOC.   GEOC.");
  EXPECT_EQ(t.bands[0].head2, "                          (AU)           VEL.  VEL.    VEL.    VEL.");
  const std::string text = TextForm(one);
  // The leading newline ties the label to the start of a line, and the joined text requires the
  // three lines to follow one another with nothing between.
  EXPECT_NE(text.find("\n" + t.bands[0].label + "\n" + t.bands[0].kinds + "\n" + t.bands[0].head1 + "\n"),
            std::string::npos);
  EXPECT_NE(text.find("CLASSIC is this program's own compact Sun model"), std::string::npos);

  struct BandCase {
    PrintoutKind kind;
    std::size_t sites;
    std::vector<std::string> kindsPerBand;  // the kinds each band's kind line names, in order
  };
  const std::vector<ObserverSite> all = {Site(46, 124, 0), Site(40.7, 74, 33), Site(51.48, 360, 150)};
  const BandCase cases[] = {
      {PrintoutKind::kScan, 3, {"CLASSIC TRUE SKY", "CLASSIC TRUE SKY", "CLASSIC TRUE SKY"}},
      {PrintoutKind::kOverview, 1, {"CLASSIC", "TRUE SKY"}},
      {PrintoutKind::kOverview, 2, {"CLASSIC", "TRUE SKY", "CLASSIC", "TRUE SKY"}},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.sites) + (c.kind == PrintoutKind::kScan ? " sites, scan" : " sites, overview"));
    // The braces build a vector from the first c.sites entries of the list, so site numbers in the
    // labels follow its order.
    const Printout p =
        Make(c.kind, {all.begin(), all.begin() + static_cast<long>(c.sites)}, {1995, 6, 29}, {1995, 7, 2}, true);
    const TextLayout layout = LayOutText(p);
    ASSERT_EQ(layout.bands.size(), c.kindsPerBand.size());
    for (std::size_t b = 0; b < layout.bands.size(); ++b) {
      std::string named;
      // Drops the words made of dashes and joins the rest with single blanks: "-- CLASSIC -- --
      // TRUE SKY ---" becomes "CLASSIC TRUE SKY".
      for (const std::string& word : Split(layout.bands[b].kinds, ' ')) {
        if (word.find('-') == std::string::npos) named += (named.empty() || named.back() == ' ' ? "" : " ") + word;
      }
      EXPECT_EQ(named, c.kindsPerBand[b]) << layout.bands[b].kinds;
      // Every band names its one site: a block of SITE n per band.
      const std::size_t site = c.kind == PrintoutKind::kScan ? b : b / 2;
      EXPECT_NE(layout.bands[b].label.find("SITE " + std::to_string(site + 1)), std::string::npos);
    }
    // The limit covers the whole text, with titles and notes, not just the bands.
    for (const std::string& line : Lines(TextForm(p))) EXPECT_LE(line.size(), kTextWidth) << line;
  }
}

// On the printer the kind line stands between the site label and the headings of every page.
TEST(PrintoutTrueSky, PagesCarryTheKindLine) {
  const Printout p = Make(PrintoutKind::kScan, {Site(46, 124, 0)}, {1995, 1, 4}, {1995, 1, 5}, true);
  const std::string bytes = heliovel_test::PrintedPages(p, "12-22-2026");
  const TextLayout t = LayOutText(p);
  // Printer lines end in carriage return and line feed, unlike the text form, so the heading is
  // joined anew from the same layout.
  const std::string heading = t.bands[0].label + "\r\n" + t.bands[0].kinds + "\r\n" + t.bands[0].head1 + "\r\n";
  std::size_t pages = 0;
  for (std::size_t at = bytes.find(heading); at != std::string::npos; at = bytes.find(heading, at + 1)) ++pages;
  EXPECT_EQ(pages, 1u);  // 48 rows, one page
  // A form feed must be sent, followed by a carriage return and line feed.
  EXPECT_NE(bytes.find("\f\r\n"), std::string::npos);
}

#endif

}  // namespace
}  // namespace heliovel
