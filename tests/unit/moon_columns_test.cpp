// The printouts' --moon, --match-on and --freq: every row's Moon figures are the true sky's
// Moon over that row's hour, the overview's day figures are chosen from them as the true sky's
// are, MATCH compares the kind asked for, and every shift is the one formula of its velocity.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "figures/window.h"
#include "forms/csv_form.h"
#include "forms/printout.h"
#include "forms/text_form.h"
#include "support/printout_support.h"
#include "support/same_bits.h"
#include "truesky/sky_hours.h"

namespace heliovel {
namespace {

using heliovel_test::Lines;
using heliovel_test::SameBits;
using heliovel_test::Site;

// The shift text: rounded to a tenth from the double's exact value, never "-0.0".
TEST(PrintoutFreq, ShiftFormulaAndCell) {
  EXPECT_EQ(DopplerShiftHz(1420.405752, 3600), -(1420.405752 * 1e6) * (3600.0 / 3600) / 299792.458);
  EXPECT_LT(DopplerShiftHz(144, 100), 0);  // the distance grows: the signal comes lower
  EXPECT_GT(DopplerShiftHz(144, -100), 0);
  const struct {
    double hz;
    const char* text;
  } cases[] = {{-0.04, "0.0"},        {0.04, "0.0"},
               {0.25, "0.2"},         {0.35, "0.3"},  // 0.35 is below its decimal
               {-1234.56, "-1234.6"}, {1e12, "1000000000000.0"},
               {NAN, "NaN"},          {-INFINITY, "-Inf"}};
  for (const auto& c : cases) EXPECT_EQ(HzCell(c.hz), c.text) << c.hz;
}

#ifdef HELIOVEL_HAVE_TRUESKY

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line);
  for (std::string t; std::getline(in, t, ',');) f.push_back(t);
  return f;
}

// Column: the index of name in a CSV header.
std::size_t Column(const std::string& header, const std::string& name) {
  const std::vector<std::string> names = Fields(header);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return i;
  }
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// The Moon over the row's own hour: pass k of a date at the zone meridian of that pass
// (the daylight-saving days of late April included), at a western, an eastern and a southern
// site.
class PrintoutMoon : public ::testing::Test {
 protected:
  const std::vector<ObserverSite> sites_ = {Site(46, 124, 0), Site(52.52, -13.4, 111.55), Site(-33.87, -151.21, 190)};
  const CivilDate first_{1995, 4, 27};
  const CivilDate last_{1995, 5, 1};
};

TEST_F(PrintoutMoon, EveryRowIsTheTrueSkyMoonOfItsHour) {
  const WindowFigures w = ComputeWindow(sites_, first_, last_, 10, true, true);
  const WindowFigures alone = ComputeWindow(sites_, first_, last_, 10, true, false);
  ASSERT_EQ(w.moon.size(), sites_.size());
  TrueSkyHours hours(TrueSkyBodies::kSunAndMoon);
  for (std::size_t s = 0; s < sites_.size(); ++s) {
    const TrueSkySite site{sites_[s].latitudeDeg, sites_[s].longitudeDeg, sites_[s].elevationFeet};
    for (std::size_t i = 0; i < w.PassCount(); ++i) {
      const CivilDate& d = w.dates[i / 24];
      const double utcJd =
          ZoneClockToUtcJd(d.year, d.month, d.day, static_cast<double>(i % 24), w.passes[s][i].zoneMeridianDeg);
      const MoonSkyChange want = MoonSkyHourChange(site, hours.HourAt(utcJd));
      const MoonSkyChange& got = w.moon[s][i];
      ASSERT_TRUE(SameBits(got.topocentricKmh, want.topocentricKmh) &&
                  SameBits(got.geocentricKmh, want.geocentricKmh) && SameBits(got.moonSunKmh, want.moonSunKmh))
          << "site " << s << " pass " << i;
      // The Moon in the shared instant leaves the Earth-Sun figures as they were.
      ASSERT_TRUE(SameBits(w.trueSky[s][i].topocentricKmh, alone.trueSky[s][i].topocentricKmh) &&
                  SameBits(w.trueSky[s][i].geocentricKmh, alone.trueSky[s][i].geocentricKmh));
    }
  }
  // The CSV (streamed) writes the same doubles, each in full.
  Printout p;
  p.figures = w;
  const std::vector<std::string> lines = Lines(CsvForm(p));
  const std::size_t topoc = Column(lines[0], "moon_topocentric_kmh");
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const std::size_t s = (row - 1) % sites_.size();
    const std::size_t i = (row - 1) / sites_.size();
    const std::vector<std::string> f = Fields(lines[row]);
    ASSERT_EQ(f[topoc], ShortestText(w.moon[s][i].topocentricKmh)) << lines[row];
    ASSERT_EQ(f[topoc + 1], ShortestText(w.moon[s][i].geocentricKmh)) << lines[row];
    ASSERT_EQ(f[topoc + 2], ShortestText(w.moon[s][i].moonSunKmh)) << lines[row];
  }
}

TEST_F(PrintoutMoon, OverviewDayFiguresAreChosenAsTheTrueSkys) {
  Printout p;
  p.kind = PrintoutKind::kOverview;
  p.figures = ComputeWindow(sites_, first_, last_, 10, false, true);
  const std::vector<std::string> lines = Lines(CsvForm(p));
  const std::size_t geoc = Column(lines[0], "moon_geocentric_kmh");
  ASSERT_EQ(Column(lines[0], "moon_topocentric_highest_hour"), geoc + 4);
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const std::size_t s = (row - 1) % sites_.size();
    const std::size_t day = (row - 1) / sites_.size();
    const MoonSkyDaySummary want = SummarizeMoonDay(p.figures.moon[s].data() + 24 * day);
    const std::vector<std::string> f = Fields(lines[row]);
    EXPECT_EQ(f[geoc], ShortestText(want.geocentricKmh));
    EXPECT_EQ(f[geoc + 1], ShortestText(want.lowestKmh));
    EXPECT_EQ(f[geoc + 2], HourCell(want.lowestHour));
    EXPECT_EQ(f[geoc + 3], ShortestText(want.highestKmh));
    EXPECT_EQ(f[geoc + 4], HourCell(want.highestHour));
    // The 00:00 figure is that of the day's first hour.
    EXPECT_TRUE(SameBits(want.geocentricKmh, p.figures.moon[s][24 * day].geocentricKmh));
  }
  // The text form shows them under their kind, one block per site after the classic one.
  const std::string text = TextForm(p);
  EXPECT_NE(text.find("MOON (REAL SKY)"), std::string::npos);
  EXPECT_NE(text.find("real sky's Moon"), std::string::npos);
}

// MATCH with --match-on: the hours at which the chosen kind's topocentric changes lie within
// --match, in the figures, the CSV, the text form and the overview's counts.
TEST_F(PrintoutMoon, MatchComparesTheChosenKind) {
  const std::vector<ObserverSite> two = {sites_[0], sites_[1]};
  const double match = 150;
  const WindowFigures w = ComputeWindow(two, first_, last_, match, true, true, MatchKind::kMoon);
  const WindowFigures doppler = ComputeWindow(two, first_, last_, match, true, true);
  const WindowFigures sky = ComputeWindow(two, first_, last_, match, true, true, MatchKind::kTrueSky);
  for (std::size_t i = 0; i < w.PassCount(); ++i) {
    const bool want = std::fabs(w.moon[0][i].topocentricKmh - w.moon[1][i].topocentricKmh) <= match;
    ASSERT_EQ(w.matched[i] == 1, want) << "pass " << i;
    ASSERT_EQ(sky.matched[i] == 1, std::fabs(w.trueSky[0][i].topocentricKmh - w.trueSky[1][i].topocentricKmh) <= match);
  }
  EXPECT_NE(w.matched, doppler.matched) << "the window shows no hour where the kinds differ";
  EXPECT_NE(w.matched, sky.matched);

  Printout p;
  p.figures = w;
  const std::vector<std::string> lines = Lines(CsvForm(p));
  const std::size_t matchAt = Column(lines[0], "match");
  for (std::size_t row = 1; row < lines.size(); ++row) {
    ASSERT_EQ(Fields(lines[row])[matchAt], w.matched[(row - 1) / 2] ? "1" : "0") << lines[row];
  }
  const std::string text = TextForm(p);
  EXPECT_NE(text.find("MATCH marks the hours at which the MOON (REAL SKY) TOPOC. changes"), std::string::npos) << text;
  EXPECT_NE(text.find("Matched hours: " + std::to_string(w.MatchedCount()) + " of "), std::string::npos);

  p.kind = PrintoutKind::kOverview;
  const std::vector<std::string> days = Lines(CsvForm(p));
  const std::size_t hoursAt = Column(days[0], "matched_hours");
  for (std::size_t row = 1; row < days.size(); ++row) {
    EXPECT_EQ(Fields(days[row])[hoursAt], std::to_string(w.MatchedHoursOfDay((row - 1) / 2)));
  }
}

// --freq: an _hz column after every velocity column the text form shows, each the formula of
// its own velocity; the text's Hz cells are those of the exact doubles.
TEST_F(PrintoutMoon, ShiftsFollowTheirVelocities) {
  Printout p;
  p.figures = ComputeWindow({sites_[0]}, first_, first_, 10, true, true);
  p.freqMhz = 1420.405752;
  const std::vector<std::string> lines = Lines(CsvForm(p));
  const char* pairs[][2] = {{"geocentric_velocity_kmh", "geocentric_velocity_hz"},
                            {"doppler_velocity_kmh", "doppler_velocity_hz"},
                            {"true_sky_topocentric_kmh", "true_sky_topocentric_hz"},
                            {"true_sky_geocentric_kmh", "true_sky_geocentric_hz"},
                            {"moon_topocentric_kmh", "moon_topocentric_hz"},
                            {"moon_geocentric_kmh", "moon_geocentric_hz"},
                            {"moon_sun_kmh", "moon_sun_hz"}};
  for (std::size_t row = 1; row < lines.size(); ++row) {
    const std::vector<std::string> f = Fields(lines[row]);
    for (const auto& pair : pairs) {
      const double kmh = std::stod(f[Column(lines[0], pair[0])]);
      EXPECT_EQ(f[Column(lines[0], pair[1])], ShortestText(DopplerShiftHz(*p.freqMhz, kmh))) << pair[1];
    }
  }
  const TextLayout text = LayOutText(p);
  const HourFigures& h = p.figures.passes[0][5];
  std::vector<std::string> cells;
  std::stringstream words(text.bands[0].rows[5]);
  for (std::string w; words >> w;) cells.push_back(w);
  // Date (3 words), hour, UTC (day and time), distance, dec., two velocities and their Hz.
  ASSERT_EQ(cells.size(), 3u + 1 + 2 + 2 + 2 * 2);
  EXPECT_EQ(cells[10], VelocityCell(h.dopplerVelocityKmh));
  EXPECT_EQ(cells[11], HzCell(DopplerShiftHz(1420.405752, h.dopplerVelocityKmh)));
  for (const TableBand& b : text.bands) {
    for (const std::string& l : b.rows) EXPECT_LE(l.size(), kTextWidth) << l;
  }
}

#endif

}  // namespace
}  // namespace heliovel
