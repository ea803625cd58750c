// The printouts' numbers: every pass equals the interactive hour pass for the same date,
// hour and site, and the golden transcripts of the first run agree digit for digit.
#include "figures/window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "doppler/site.h"
#include "driver/day_run.h"
#include "figures/site_passes.h"
#include "forms/csv_form.h"
#include "forms/printout.h"
#include "forms/text_form.h"
#include "support/printout_support.h"
#include "textio/console.h"
#include "textio/number_text.h"

namespace heliovel {
namespace {

using heliovel_test::Lines;
using heliovel_test::Site;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  return w;
}

// --- the printouts' pass against the interactive one ---

struct PassCase {
  const char* name;
  ObserverSite site;
  CivilDate first;
  int days;
  friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

class SameAsInteractivePass : public ::testing::TestWithParam<PassCase> {};

// The interactive program's own day runs (with all their printing) on one state, and the
// printouts' passes on another, from the same first date: every carried value must agree
// to the bit, the first pass with its 1 AU included.
TEST_P(SameAsInteractivePass, EveryPassAgreesToTheBit) {
  const PassCase& c = GetParam();
  Console console(std::make_unique<StringLineReader>(""), "/dev/null");
  HourPassState s;
  s.site = c.site;
  SiteGeometry(s.site);
  s.hardcopy.answer = "N";
  SitePasses printout(c.site);
  CivilDate date = c.first;
  for (int d = 0; d < c.days; ++d, date = AddDays(date, 1)) {
    StartDayRunAt(s.dayRun, date.day, date.month, date.year);
    // DayRun runs HourPass 24 times; one pass at a time is compared through a copy of the
    // state taken after each pass.
    std::vector<DopplerState> interactive;
    std::vector<AlmanacValues> almanac;
    std::vector<double> days;
    for (int k = 1; k <= 24; ++k) {
      BeginHourPass(s.dayRun, k);
      HourPass(console, s);
      interactive.push_back(s.doppler);
      almanac.push_back(s.almanac);
      days.push_back(s.dayRun.currentDay);
    }
    const auto passes = printout.RunDay(date);
    for (int k = 1; k <= 24; ++k) {
      SCOPED_TRACE(IsoDateText(date) + " pass " + std::to_string(k));
      const HourFigures& f = passes[static_cast<std::size_t>(k - 1)];
      const DopplerState& i = interactive[static_cast<std::size_t>(k - 1)];
      const AlmanacValues& a = almanac[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(f.currentDay, days[static_cast<std::size_t>(k - 1)]);
      EXPECT_EQ(f.sunDistanceAu, a.sunDistance);
      EXPECT_EQ(f.sunDeclinationDeg, a.sunDeclinationDegrees);
      EXPECT_EQ(f.zoneMeridianDeg, std::nearbyint(a.zoneMeridian / a.degToRad));
      EXPECT_EQ(f.geocentricVelocityKmh, i.geocentricVelocityKmh);
      EXPECT_EQ(f.hourly.s1, i.correctedDistanceKm);
      EXPECT_EQ(f.hourly.s2, i.correctedDistanceLaterKm);
      EXPECT_EQ(f.dopplerVelocityKmh, i.dopplerVelocityKmh);
    }
  }
  // The report printed all the while; the printouts' state printed nothing.
  EXPECT_NE(console.screen().Text().find("Solar time, earth tilt"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sites, SameAsInteractivePass,
                         ::testing::Values(PassCase{"DefaultSiteOverTheYearsEnd", Site(46, 124, 0), {1994, 12, 30}, 4},
                                           PassCase{"NewYorkIntoDaylightTime", Site(40.7, 74, 33), {1995, 4, 22}, 3},
                                           PassCase{"OutOfDaylightTime", Site(40.7, 74, 33), {1995, 10, 28}, 2},
                                           PassCase{"FarNorthLeapDay", Site(69.65, 341.05, 2500), {1996, 2, 28}, 3},
                                           PassCase{
                                               "LowLatitudeBelowSeaLevel", Site(0.5, 7.4, -1200), {2000, 6, 30}, 2}),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

// --- the golden transcripts of the first run (site 46, 124, 0 from 1 January 1995) ---

// The number texts printed after prefix on every line that begins with it: the sign
// position and the digits, up to the blank that PrintNumber puts behind.
std::vector<std::string> NumbersAfter(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.rfind(prefix, 0) != 0) continue;
    const std::size_t end = l.find(' ', prefix.size() + 1);
    out.push_back(l.substr(prefix.size(), end - prefix.size()));
  }
  return out;
}

// The window 2 to 27 January 1995 starts its computation on 1 January, exactly as the
// golden run did, so its passes are the run's passes 25 to 648.
class GoldenFirstRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    printout_ = new Printout;
    printout_->kind = PrintoutKind::kScan;
    printout_->figures = ComputeWindow({Site(46, 124, 0)}, {1995, 1, 2}, {1995, 1, 27}, 10);
  }
  static void TearDownTestSuite() { delete printout_; }
  static constexpr std::size_t kSkipped = 24;  // the golden run's 1 January
  static Printout* printout_;
};
Printout* GoldenFirstRun::printout_ = nullptr;

TEST_F(GoldenFirstRun, EveryPrintedValueOfTheScreenReport) {
  const std::vector<std::string> screen = Lines(ReadFile(std::string(HELIOVEL_TEST_DATA) + "/first-run.screen"));
  const std::vector<HourFigures>& passes = printout_->figures.passes[0];
  ASSERT_EQ(passes.size(), 624u);
  struct Printed {
    const char* prefix;
    double (*value)(const HourFigures&);
  };
  const Printed printed[] = {
      {" Geocentric Earth-Sun Distance (Km) =", [](const HourFigures& f) { return f.hourly.d1; }},
      {"        (1 Hour Later)              =", [](const HourFigures& f) { return f.hourly.d2; }},
      {" Geocentric Orbital Separation Vel  =", [](const HourFigures& f) { return f.geocentricVelocityKmh; }},
      {" Geocentric Earth accleration       =", [](const HourFigures& f) { return f.hourly.acceleration; }},
      {"Time, and Lat. Long.   = ", [](const HourFigures& f) { return f.hourly.s1; }},
      {"    (1 Hour Later)     = ", [](const HourFigures& f) { return f.hourly.s2; }},
      {"Corrected Earth-Sun Separation Vel. =", [](const HourFigures& f) { return f.hourly.corrected; }},
      {"Solar time, earth tilt, and Lat. Long. = ", [](const HourFigures& f) { return f.dopplerVelocityKmh; }},
      {"    DECL ", [](const HourFigures& f) { return f.sunDeclinationDeg; }},
  };
  for (const Printed& p : printed) {
    const std::vector<std::string> texts = NumbersAfter(screen, p.prefix);
    ASSERT_EQ(texts.size(), 648u) << p.prefix;
    for (std::size_t i = 0; i < passes.size(); ++i) {
      ASSERT_EQ(NumberText(p.value(passes[i])), texts[kSkipped + i]) << p.prefix << " pass " << i;
    }
  }
  // The distance stands behind "DIST" on the declination line.
  std::vector<std::string> distances;
  for (const std::string& l : screen) {
    if (l.rfind("    DECL ", 0) == 0) distances.push_back(l.substr(l.find("DIST") + 4, l.size() - l.find("DIST") - 5));
  }
  ASSERT_EQ(distances.size(), 648u);
  for (std::size_t i = 0; i < passes.size(); ++i) {
    ASSERT_EQ(NumberText(passes[i].sunDistanceAu), distances[kSkipped + i]) << "pass " << i;
  }
}

TEST_F(GoldenFirstRun, TextRowsShowTheHardcopysFigures) {
  const std::vector<std::string> paper = Lines(ReadFile(std::string(HELIOVEL_TEST_DATA) + "/first-run-hardcopy.prn"));
  std::vector<std::vector<std::string>> rows;  // DISTANCE, DEC., GEOCENTRIC, DOPPLER of each row
  for (const std::string& l : paper) {
    if (l.size() > 3 && l.compare(0, 3, "JAN") == 0) {
      const std::vector<std::string> w = Words(l);
      rows.push_back({w.end() - 4, w.end()});
    }
  }
  ASSERT_EQ(rows.size(), 648u);
  const TextLayout text = LayOutText(*printout_);
  ASSERT_EQ(text.bands.size(), 1u);
  ASSERT_EQ(text.bands[0].rows.size(), 624u);
  for (std::size_t i = 0; i < 624; ++i) {
    const std::vector<std::string> w = Words(text.bands[0].rows[i]);
    // Month, day, year, hour, the UTC day and hour, and the four.
    ASSERT_EQ(w.size(), 10u) << text.bands[0].rows[i];
    EXPECT_EQ(std::vector<std::string>(w.begin() + 6, w.end()), rows[kSkipped + i]) << "row " << i;
  }
}

// A CSV field read back as a double prints, in the program's own number form, exactly as
// the screen report printed that pass.
TEST_F(GoldenFirstRun, CsvReadsBackToThePrintedDoubles) {
  const std::vector<std::string> screen = Lines(ReadFile(std::string(HELIOVEL_TEST_DATA) + "/first-run.screen"));
  const std::vector<std::string> doppler = NumbersAfter(screen, "Solar time, earth tilt, and Lat. Long. = ");
  const std::vector<std::string> geocentric = NumbersAfter(screen, " Geocentric Orbital Separation Vel  =");
  const std::vector<std::string> corrected = NumbersAfter(screen, "Time, and Lat. Long.   = ");
  const std::string csv = CsvForm(*printout_);
  ASSERT_NE(csv.find("\r\n"), std::string::npos);
  const std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), 625u);
  auto fields = [](const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    for (std::string t; std::getline(in, t, ',');) f.push_back(t);
    return f;
  };
  const std::vector<std::string> header = fields(lines[0]);
  auto column = [&](const std::string& name) {
    const auto it = std::find(header.begin(), header.end(), name);
    EXPECT_NE(it, header.end()) << name;
    return static_cast<std::size_t>(it - header.begin());
  };
  const std::size_t dop = column("doppler_velocity_kmh");
  const std::size_t geo = column("geocentric_velocity_kmh");
  const std::size_t s1 = column("corrected_distance_km");
  const std::size_t hour = column("hour");
  const std::size_t date = column("date");
  // A sample: every seventh pass, so that every hour of the day and every weekday is met.
  for (std::size_t i = 0; i < 624; i += 7) {
    const std::vector<std::string> f = fields(lines[1 + i]);
    SCOPED_TRACE("pass " + std::to_string(i));
    EXPECT_EQ(f[hour], std::string(HourLabel(static_cast<int>(i % 24) + 1)));
    EXPECT_EQ(f[date], IsoDateText(AddDays({1995, 1, 2}, static_cast<long long>(i / 24))));
    EXPECT_EQ(NumberText(std::strtod(f[dop].c_str(), nullptr)), doppler[kSkipped + i]);
    EXPECT_EQ(NumberText(std::strtod(f[geo].c_str(), nullptr)), geocentric[kSkipped + i]);
    EXPECT_EQ(NumberText(std::strtod(f[s1].c_str(), nullptr)), corrected[kSkipped + i]);
    // And it is the very double, not merely one that prints alike.
    EXPECT_EQ(std::strtod(f[dop].c_str(), nullptr), printout_->figures.passes[0][i].dopplerVelocityKmh);
  }
}

// The golden hardcopy's geocentric column turns from negative to not negative at the pass
// that the apsis search names as the model's perihelion of 1995.
TEST_F(GoldenFirstRun, PerihelionIsWhereTheGeocentricVelocityTurns) {
  const std::optional<ApsisPass> p = FindApsis(Site(46, 124, 0), 1995, Apsis::kPerihelion);
  ASSERT_TRUE(p.has_value());
  ASSERT_EQ(printout_->figures.apsides.size(), 1u);
  EXPECT_EQ(printout_->figures.apsides[0].date, p->date);
  EXPECT_EQ(printout_->figures.apsides[0].hour, p->hour);
  const std::size_t at = static_cast<std::size_t>(DaysSinceEpoch(p->date) - DaysSinceEpoch({1995, 1, 2})) * 24 +
                         static_cast<std::size_t>(p->hour - 1);
  const std::vector<HourFigures>& passes = printout_->figures.passes[0];
  EXPECT_LT(passes[at - 1].geocentricVelocityKmh, 0);
  EXPECT_GE(passes[at].geocentricVelocityKmh, 0);
  for (std::size_t i = 1; i < at; ++i) EXPECT_LT(passes[i].geocentricVelocityKmh, 0) << i;
}

TEST(PrintoutApsis, AphelionTurnsTheOtherWayInJuly) {
  const std::optional<ApsisPass> a = FindApsis(Site(40.7, 74, 33), 1995, Apsis::kAphelion);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->date.year, 1995);
  EXPECT_EQ(a->date.month, 7);
  const WindowFigures w = ComputeWindow({Site(40.7, 74, 33)}, a->date, a->date, 10);
  const double before =
      a->hour == 1 ? w.leadVelocityKmh[0] : w.passes[0][static_cast<std::size_t>(a->hour - 2)].geocentricVelocityKmh;
  EXPECT_GT(before, 0);
  EXPECT_LE(w.passes[0][static_cast<std::size_t>(a->hour - 1)].geocentricVelocityKmh, 0);
  ASSERT_EQ(w.apsides.size(), 1u);
  EXPECT_EQ(w.apsides[0].kind, Apsis::kAphelion);
}

// Rows of a window never meet the 1 AU of a first pass: the day before takes it.
TEST(PrintoutWindow, FirstRowHasARealPreviousHour) {
  const WindowFigures w = ComputeWindow({Site(46, 124, 0)}, {1995, 3, 1}, {1995, 3, 1}, 10);
  SitePasses run(Site(46, 124, 0));
  const auto dayBefore = run.RunDay({1995, 2, 28});
  EXPECT_EQ(w.passes[0][0].hourly.d2, dayBefore[23].hourly.d1);
  EXPECT_NE(w.passes[0][0].hourly.d2, kKmPerAu);
  EXPECT_LT(std::fabs(w.passes[0][0].geocentricVelocityKmh), 2000);
}

}  // namespace
}  // namespace heliovel
