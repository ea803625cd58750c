// How the printouts are laid out: 80-column bands of site blocks, the match marks, the
// printer's pages and the CSV's fields.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "figures/window.h"
#include "forms/csv_form.h"
#include "forms/printout.h"
#include "forms/text_form.h"
#include "forms/text_table.h"
#include "support/printout_support.h"
#include "textio/device.h"

namespace heliovel {
namespace {

using heliovel_test::Site;

// The lines of a text split at LF only, so that a CSV line still shows its CR.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

const std::vector<ObserverSite> kSites = {Site(46, 124, 0), Site(40.7, 74, 33), Site(51.48, 360, 150),
                                          Site(19.82, 155.47, 13796), Site(64.84, 147.72, 446)};

Printout Make(PrintoutKind kind, std::size_t sites, CivilDate first, CivilDate last, double match = 10) {
  Printout p;
  p.kind = kind;
  p.figures = ComputeWindow({kSites.begin(), kSites.begin() + static_cast<std::ptrdiff_t>(sites)}, first, last, match);
  return p;
}

struct BandCase {
  PrintoutKind kind;
  std::size_t sites;
  std::vector<std::vector<int>> sitesPerBand;  // the site numbers each band's label names
};

TEST(PrintoutText, SiteBlocksFillBandsOfAtMost79Columns) {
  const BandCase cases[] = {
      // A scan's site block with its clock column is too wide for two side by side.
      {PrintoutKind::kScan, 1, {{1}}},           {PrintoutKind::kScan, 2, {{1}, {2}}},
      {PrintoutKind::kScan, 3, {{1}, {2}, {3}}}, {PrintoutKind::kOverview, 1, {{1}}},
      {PrintoutKind::kOverview, 2, {{1}, {2}}},
  };
  for (const BandCase& c : cases) {
    const Printout p = Make(c.kind, c.sites, {1995, 6, 29}, {1995, 7, 2});
    SCOPED_TRACE(std::to_string(c.sites) + (c.kind == PrintoutKind::kScan ? " sites, scan" : " sites, overview"));
    const TextLayout t = LayOutText(p);
    ASSERT_EQ(t.bands.size(), c.sitesPerBand.size());
    const std::size_t rows = c.kind == PrintoutKind::kScan ? 4 * 24 : 4;
    for (std::size_t b = 0; b < t.bands.size(); ++b) {
      EXPECT_EQ(t.bands[b].rows.size(), rows);
      for (int site : c.sitesPerBand[b]) {
        EXPECT_NE(t.bands[b].label.find("SITE " + std::to_string(site)), std::string::npos) << t.bands[b].label;
      }
      EXPECT_EQ(t.bands[b].label.find("SITE " + std::to_string(c.sitesPerBand[b].back() + 1)), std::string::npos);
    }
    for (const std::string& line : Lines(TextForm(p))) EXPECT_LE(line.size(), kTextWidth) << line;
    EXPECT_EQ(t.siteLines.size(), c.sites);
    EXPECT_EQ(t.summary.empty(), c.sites == 1);
  }
}

// A block too wide for a band of its own is cut into blocks of the same name that fit, its
// columns in their order; an Hz column (no first heading) stays with its velocity.
TEST(PrintoutText, WideBlocksAreCutBetweenVelocities) {
  Table t;
  t.lead = {MakeColumn("DATE", "", false, 11), MakeColumn("HOUR", "", false)};
  std::vector<Column> wide = {MakeColumn("ZONE", "CLOCK", false, 8), MakeColumn("LOCAL", "TIME", false, 11),
                              MakeColumn("DIST.", "(AU)", false, 8), MakeColumn("DEC.", "", false, 5)};
  for (const char* v : {"GEOC.", "DOPP.", "TOPOC."}) {
    wide.push_back(MakeColumn(v, "VEL.", true, 5));
    wide.push_back(MakeColumn("", "Hz", true, 7));
  }
  t.blocks = {{"SITE 1", wide}, {"SITE 2", {MakeColumn("DIST.", "(AU)", false)}}};
  t.match = {MakeColumn("MATCH", "", false)};
  SplitWideBlocks(t);
  std::vector<std::string> order;
  for (std::size_t b = 0; b + 1 < t.blocks.size(); ++b) {
    EXPECT_EQ(t.blocks[b].name, "SITE 1");
    EXPECT_FALSE(t.blocks[b].columns.front().head1.empty()) << "block " << b << " begins with an Hz column";
    for (const Column& c : t.blocks[b].columns) order.push_back(c.head1 + c.head2);
  }
  ASSERT_EQ(t.blocks.size(), 3u);  // SITE 1 in two, SITE 2 as it was
  EXPECT_EQ(t.blocks[0].columns.size(),
            6u);  // 17 + 9 + 12 + 9 + 6 + 6 + 8 and MATCH's 6: 73; DOPP. and its Hz would be 87
  EXPECT_EQ(t.blocks[2].columns.size(), 1u);
  std::vector<std::string> want;
  for (const Column& c : wide) want.push_back(c.head1 + c.head2);
  EXPECT_EQ(order, want);
  for (const TableBand& b : LayOutBands(t)) {
    for (const std::string* l : {&b.label, &b.kinds, &b.head1, &b.head2}) EXPECT_LE(l->size(), kTextWidth) << *l;
  }

  // With kinds, the cut falls where a kind's run ends: the true sky's pair stays together.
  std::vector<Column> kinds = {MakeColumn("ZONE", "CLOCK", false, 8), MakeColumn("LOCAL", "TIME", false, 11)};
  for (Column& c : OfKind("CLASSIC", {MakeColumn("DIST.", "(AU)", false, 8), MakeColumn("DEC.", "", false, 5),
                                      MakeColumn("GEOC.", "VEL.", true, 5), MakeColumn("DOPP.", "VEL.", true, 5)})) {
    kinds.push_back(c);
  }
  for (Column& c : OfKind("TRUE SKY", {MakeColumn("TOPOC.", "VEL.", true, 7), MakeColumn("GEOC.", "VEL.", true, 7)})) {
    kinds.push_back(c);
  }
  t.blocks = {{"SITE 1", kinds}};
  SplitWideBlocks(t);
  ASSERT_EQ(t.blocks.size(), 2u);
  EXPECT_EQ(t.blocks[0].columns.size(), 6u);  // the clock and the classic figures; the pair would fit by one column
  EXPECT_EQ(t.blocks[1].columns.front().kind, "TRUE SKY");
}

TEST(PrintoutText, ZoneMeridianWithDaylightTimeInTheSiteLine) {
  // 23 April 1995 is the Sunday whose second pass enters daylight time.
  const TextLayout t = LayOutText(Make(PrintoutKind::kScan, 2, {1995, 4, 22}, {1995, 4, 23}));
  EXPECT_EQ(t.siteLines[0], "SITE 1: LAT 46  LONG 124  ELEV 0 FT  ZONE MERIDIAN 120 W (DAYLIGHT TIME 105 W)");
  EXPECT_EQ(t.siteLines[1], "SITE 2: LAT 40.7  LONG 74  ELEV 33 FT  ZONE MERIDIAN 75 W (DAYLIGHT TIME 60 W)");
  const TextLayout winter = LayOutText(Make(PrintoutKind::kScan, 1, {1995, 1, 4}, {1995, 1, 4}));
  EXPECT_EQ(winter.siteLines[0], "SITE 1: LAT 46  LONG 124  ELEV 0 FT  ZONE MERIDIAN 120 W");
}

TEST(PrintoutMatch, AllSitesWithinTheAllowance) {
  struct Case {
    std::vector<double> kmh;
    double allowance;
    bool match;
  };
  const Case cases[] = {
      {{100, 110}, 10, true},
      {{100, 110.00000000000001}, 10, false},
      {{-5, 5}, 10, true},
      {{100, 95, 104}, 10, true},
      {{100, 108, 116}, 10, false},
      {{7, 7}, 0, true},
      {{7, 7.000000000000001}, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HoursMatch(c.kmh, c.allowance), c.match)
        << c.kmh.front() << " .. " << c.kmh.back() << " within " << c.allowance;
  }
}

// The marks of the text, the CSV's column, the plot's count and the summary all tell the
// same hours.
TEST(PrintoutMatch, MarksCountsAndCsvAgree) {
  const Printout p = Make(PrintoutKind::kScan, 2, {1995, 1, 1}, {1995, 1, 3}, 25);
  const WindowFigures& w = p.figures;
  ASSERT_GT(w.MatchedCount(), 0u);
  ASSERT_LT(w.MatchedCount(), w.PassCount());
  const TextLayout t = LayOutText(p);
  std::size_t marked = 0;
  for (std::size_t i = 0; i < t.bands[0].rows.size(); ++i) {
    const std::string& row = t.bands[0].rows[i];
    const bool mark = row.back() == '*';
    marked += mark;
    const double a = w.passes[0][i].dopplerVelocityKmh;
    const double b = w.passes[1][i].dopplerVelocityKmh;
    EXPECT_EQ(mark, std::fabs(a - b) <= 25) << row;
  }
  EXPECT_EQ(marked, w.MatchedCount());
  EXPECT_EQ(t.summary, "Matched hours: " + std::to_string(marked) + " of 72 (all sites within 25 Km/Hr)");
  const std::vector<std::string> csv = Lines(CsvForm(p));
  std::size_t csvMarked = 0;
  for (std::size_t i = 1; i < csv.size(); ++i) csvMarked += csv[i].substr(csv[i].size() - 3) == ",1\r";
  EXPECT_EQ(csvMarked, 2 * marked);  // one row per site
  // The overview counts the same hours day by day.
  Printout o = p;
  o.kind = PrintoutKind::kOverview;
  int days = 0;
  for (std::size_t d = 0; d < 3; ++d) days += w.MatchedHoursOfDay(d);
  EXPECT_EQ(static_cast<std::size_t>(days), marked);
  EXPECT_EQ(LayOutText(o).summary, t.summary);
}

TEST(PrintoutOverview, LowestAndHighestAtTheirFirstHour) {
  std::vector<HourFigures> day(24);
  const double v[24] = {5, 3, -7, -7, 0, 2, 9, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -7};
  for (int k = 0; k < 24; ++k) day[static_cast<std::size_t>(k)].dopplerVelocityKmh = v[k];
  day[0].sunDistanceAu = 0.98;
  const DaySummary s = SummarizeDay(day, 0);
  EXPECT_EQ(s.lowestKmh, -7);
  EXPECT_EQ(s.lowestHour, 3);
  EXPECT_EQ(s.highestKmh, 9);
  EXPECT_EQ(s.highestHour, 7);
  EXPECT_EQ(s.midnight->sunDistanceAu, 0.98);
}

TEST(PrintoutOverview, MoonGeocentricAtMidnightAndTheFirstLowestAndHighestTopocentric) {
  std::array<MoonSkyChange, 24> day{};
  for (int k = 1; k <= 24; ++k) day[k - 1] = {10.0 * k, 100.0 + k, 0};
  // Ties: the first hour that has a value wins.
  day[4].topocentricKmh = day[19].topocentricKmh = -300;
  day[7].topocentricKmh = day[22].topocentricKmh = 900;
  const MoonSkyDaySummary d = SummarizeMoonDay(day.data());
  EXPECT_EQ(d.geocentricKmh, 101);
  EXPECT_EQ(d.lowestKmh, -300);
  EXPECT_EQ(d.lowestHour, 5);
  EXPECT_EQ(d.highestKmh, 900);
  EXPECT_EQ(d.highestHour, 8);

  // The first hour's value stands when no later one passes it.
  std::array<MoonSkyChange, 24> flat{};
  for (MoonSkyChange& c : flat) c = {7, 3, 0};
  const MoonSkyDaySummary f = SummarizeMoonDay(flat.data());
  EXPECT_EQ(f.lowestHour, 1);
  EXPECT_EQ(f.highestHour, 1);
  EXPECT_EQ(f.lowestKmh, 7);
}

// The pages as the printer gets them: CR LF lines, 48 rows under each header, a form feed
// after each page and the summary on the last one.
TEST(PrintoutPages, HeaderRowsAndFormFeeds) {
  const Printout p = Make(PrintoutKind::kScan, 3, {1995, 1, 1}, {1995, 1, 5});  // 120 rows, three bands
  const std::string bytes = heliovel_test::PrintedPages(p, "12-22-2026");
  std::vector<std::string> pages;
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t ff = bytes.find("\f\r\n", from);
    ASSERT_NE(ff, std::string::npos) << "page without its form feed";
    pages.push_back(bytes.substr(from, ff - from));
    from = ff + 3;
  }
  ASSERT_EQ(pages.size(), 9u);  // 48 + 48 + 24 rows, for each of the three bands
  const TextLayout t = LayOutText(p);
  for (std::size_t n = 0; n < pages.size(); ++n) {
    SCOPED_TRACE("page " + std::to_string(n + 1));
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < pages[n].size();) {
      const std::size_t end = pages[n].find("\r\n", from);
      ASSERT_NE(end, std::string::npos);
      lines.push_back(pages[n].substr(from, end - from));
      from = end + 2;
    }
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], "HELIOVEL   Printout #2: Hourly Doppler Scan, JAN 1 1995 to JAN 5 1995");
    EXPECT_EQ(lines[1], "Program Run Date: 12-22-2026");
    for (std::size_t s = 0; s < 3; ++s) EXPECT_EQ(lines[2 + s], t.siteLines[s]);
    const TableBand& band = t.bands[n / 3];
    EXPECT_EQ(lines[6], band.label);
    EXPECT_EQ(lines[7], band.head1);
    const std::size_t rows = n % 3 == 2 ? 24 : 48;
    EXPECT_EQ(lines[10], band.rows[(n % 3) * 48]);
    const std::size_t expected = 10 + rows + (n == 8 ? 2 : 0);
    EXPECT_EQ(lines.size(), expected);
    if (n == 8) {
      EXPECT_EQ(lines.back(), t.summary);
    }
    for (const std::string& l : lines) EXPECT_LT(l.size(), 80u);
  }
}

TEST(PrintoutCsv, FieldsAndShortestNumbers) {
  struct Quote {
    const char* text;
    const char* field;
  };
  const Quote quotes[] = {{"00:00", "00:00"},
                          {"a,b", "\"a,b\""},
                          {"say \"hi\"", "\"say \"\"hi\"\"\""},
                          {"two\r\nlines", "\"two\r\nlines\""},
                          {"", ""}};
  for (const Quote& q : quotes) EXPECT_EQ(CsvField(q.text), q.field);
  const double values[] = {0.1, 1.0 / 3, -2501138.194544882, 1e16, 5e-324, -0.0, 147096731.8054551, 0.9832809237554994};
  for (double v : values) {
    const std::string t = ShortestText(v);
    EXPECT_EQ(std::strtod(t.c_str(), nullptr), v) << t;
    EXPECT_EQ(t.find(' '), std::string::npos);
  }
  EXPECT_EQ(ShortestText(0.1), "0.1");
  EXPECT_EQ(ShortestText(2.0416666666666665), "2.0416666666666665");
  // A header row, then one row per site and hour; every row as long as the header.
  const std::vector<std::string> lines = Lines(CsvForm(Make(PrintoutKind::kScan, 2, {1995, 1, 4}, {1995, 1, 4})));
  ASSERT_EQ(lines.size(), 1u + 2 * 24);
  const auto commas = [](const std::string& l) { return std::count(l.begin(), l.end(), ','); };
  for (const std::string& l : lines) {
    EXPECT_EQ(l.back(), '\r');
    EXPECT_EQ(commas(l), commas(lines[0]));
  }
  // Each site's zone-clock date and hour, and its instant in UTC (zone meridians 120 W and 75 W).
  EXPECT_EQ(lines[1].substr(0, 40), "1995-01-04,00:00,1995-01-04T08:00:00Z,1,");
  EXPECT_EQ(lines[2].substr(0, 40), "1995-01-04,00:00,1995-01-04T05:00:00Z,2,");
  EXPECT_EQ(lines[48].substr(0, 40), "1995-01-04,23:00,1995-01-05T04:00:00Z,2,");
  const std::vector<std::string> overview =
      Lines(CsvForm(Make(PrintoutKind::kOverview, 1, {1995, 1, 4}, {1995, 1, 6})));
  ASSERT_EQ(overview.size(), 4u);
  EXPECT_EQ(
      overview[0],
      "date,site,latitude_deg,longitude_deg,elevation_ft,zone_meridian_deg,sun_distance_au,sun_declination_deg,"
      "geocentric_velocity_kmh,doppler_lowest_kmh,doppler_lowest_hour,doppler_highest_kmh,doppler_highest_hour\r");
}

}  // namespace
}  // namespace heliovel
