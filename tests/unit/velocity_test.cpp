// The hourly Earth-Sun section: the first pass of a run, the corrected velocities of the four
// quarter hours, the carried values across a date step, pass 24, and who reaches the printer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::PassStep;
using heliovel_test::ProgramFixture;

// HourlySections: takes screen lines, gives the hourly section of each pass in them, from the
// line after "PHASE" to the answer line.
std::vector<std::vector<std::string>> HourlySections(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> sections;
  for (std::size_t i = heliovel_test::IndexOfLineStarting(lines, "PHASE"); i < lines.size();
       i = heliovel_test::IndexOfLineStarting(lines, "PHASE", i + 1)) {
    sections.push_back(heliovel_test::LinesBetween(lines, i + 1, "Solar time, earth tilt"));
  }
  return sections;
}

TEST(HourlyVelocity, EveryPassOfTheGoldenRunPrintsTheGoldenSection) {
  ProgramFixture f;
  f.SetSite(46, 124, 0);
  f.RunGoldenDays(1, 27);
  const std::vector<std::vector<std::string>> mine = HourlySections(f.ScreenLines());
  const std::vector<std::vector<std::string>> golden = HourlySections(heliovel_test::GoldenScreenLines());
  ASSERT_EQ(mine.size(), 648u);
  ASSERT_EQ(golden.size(), 648u);
  for (std::size_t i = 0; i < mine.size(); ++i) {
    ASSERT_EQ(mine[i], golden[i]) << "day " << i / 24 + 1 << " pass " << i % 24 + 1;
  }
}

TEST(HourlyVelocity, FirstPassTakesOneAstronomicalUnitAsThePreviousDistance) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 1, 1, 1995, 1);
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      "",  // two extra empty lines on the first pass only
      "     SUNDAY    1     JAN 1995 ",
      "",
      " Geocentric Earth-Sun Distance (Km) = 147096731.8054551 ",
      "        (1 Hour Later)              = 149597870 ",
      " Geocentric Orbital Separation Vel  =-2501138.194544882  Km/Hr.",
      " Geocentric Earth accleration       = 192.9890582210557  meters/sec^2",
      "",
      "Earth-Sun Distance corrected for:",
      "Time, and Lat. Long.   =  147092293.4831612   HourAngle  0  Time:00:00",
      "    (1 Hour Later)     =  149593582.9142814   HourAngle  15  Time:01:00",
      "Corrected Earth-Sun Separation Vel. =-2501289.431120217  Km/Hr",
      "",
      "Earth-Sun Doppler Vel corrected for:       (answer)",
      // The declination factor of the first pass is 1: the answer is S1 - S2.
      "Solar time, earth tilt, and Lat. Long. = -2501289.431120217  Km/Hr",
  };
  EXPECT_EQ(HourlySections(f.ScreenLines()).at(0), expected);

  DopplerState fresh;
  const HourlyFigures h = AdvanceHourlyVelocity(fresh, f.state.almanac.sunDistance, f.state.site.rotationRadiusKm, 1);
  EXPECT_TRUE(h.firstPass);
  EXPECT_EQ(h.d2, 149597870);
  EXPECT_EQ(fresh.geocentricVelocityKmh, h.d1 - 149597870);
  EXPECT_EQ(h.acceleration, -fresh.geocentricVelocityKmh * 1000 / 12960000);
  EXPECT_EQ(AdvanceDopplerAnswer(fresh, h.s1, h.s2, -22.99), h.s1 - h.s2);
  EXPECT_EQ(fresh.previousDeclinationDeg, -22.99);
  EXPECT_EQ(fresh.previousSunDistanceAu, f.state.almanac.sunDistance);
}

TEST(HourlyVelocity, AtOneAstronomicalUnitTheRotationAloneGivesTheCorrectedVelocity) {
  const double r = 4438.32229392775;  // the default site's rotation radius, km
  const long double d = 149597870;
  // The law of cosines in extended precision, apart from the program's doubles.
  auto corrected = [&](int k) {
    const long double degree = 1 / 57.295779513L;
    auto s = [&](int hourAngleDeg) {
      return std::sqrt(r * (long double)r + d * d - 2 * r * d * std::cos(hourAngleDeg * degree));
    };
    return static_cast<double>(s(15 * (k - 1)) - s(15 * k));
  };
  struct Case {
    int k;
    double about;  // r (1 - cos 15) or r sin 15, with the sign of the quarter
  };
  for (const Case& c : {Case{1, -151.2}, Case{7, -1148.7}, Case{13, 151.2}, Case{19, 1148.7}}) {
    DopplerState state;
    state.previousSunDistanceAu = 1;
    const HourlyFigures h = AdvanceHourlyVelocity(state, 1, r, c.k);
    EXPECT_FALSE(h.firstPass);
    EXPECT_EQ(h.d1, 149597870);
    EXPECT_EQ(h.d2, 149597870);
    EXPECT_EQ(state.geocentricVelocityKmh, 0);
    EXPECT_NEAR(h.corrected, corrected(c.k), 1e-6) << c.k;
    EXPECT_NEAR(h.corrected, c.about, 0.1) << c.k;
    EXPECT_EQ(state.correctedDistanceKm, h.s1);
    EXPECT_EQ(state.correctedDistanceLaterKm, h.s2);
  }
}

TEST(HourlyVelocity, Pass24PairsTheHourAngle360WithNoLabel) {
  EXPECT_EQ(HourAngleDeg(24), 345);
  EXPECT_EQ(HourAngleDeg(25), 360);
  EXPECT_EQ(HourLabel(24), "23:00");
  EXPECT_EQ(HourLabel(25), "");
  ProgramFixture f;
  f.SetSite(46, 124, 0);
  f.RunGoldenDays(1, 1);
  const std::vector<std::string> last = HourlySections(f.ScreenLines()).back();
  const std::string later = last.at(11);
  ASSERT_EQ(later.rfind("    (1 Hour Later)     = ", 0), 0u);
  const std::string ending = "  HourAngle  360  Time:";
  ASSERT_GE(later.size(), ending.size());
  EXPECT_EQ(later.substr(later.size() - ending.size()), ending);
  EXPECT_EQ(last.at(10).substr(last.at(10).size() - 28), "  HourAngle  345  Time:23:00");
}

TEST(HourlyVelocity, ADateEnteredAtADateStepTakesThePreviousDistanceFromTheLastPassBeforeIt) {
  // Day 27 of the golden run, then the date step asks (day 28) and 10 March 1995 is entered.
  ProgramFixture f("10\n3\n\n");
  f.SetSite(46, 124, 0);
  f.RunGoldenDays(27, 27);
  const double lastDistanceAu = f.state.almanac.sunDistance;
  DateStep(f.console, f.state.dayRun);
  ASSERT_EQ(f.state.dayRun.currentDay, 10);
  ASSERT_EQ(f.state.dayRun.currentMonth, 3);
  f.ClearScreen();
  f.RunPass(1);
  const std::vector<std::string> section = HourlySections(f.ScreenLines()).at(0);
  // Not a first pass: two empty lines only. 10 March 1995 is a Friday.
  EXPECT_EQ(section.at(0), "");
  EXPECT_EQ(section.at(1), "");
  EXPECT_EQ(section.at(2), "     FRIDAY    10     MAR 1995 ");
  // D2 is the distance of 27 January, 23:00, as the golden run's last pass printed it.
  const std::vector<std::string>& golden = heliovel_test::GoldenScreenLines();
  std::string lastD1;
  for (const std::string& line : golden) {
    if (line.rfind(" Geocentric Earth-Sun Distance (Km) =", 0) == 0) lastD1 = line;
  }
  EXPECT_EQ(section.at(5), "        (1 Hour Later)              =" + lastD1.substr(37));
  const DopplerState& d = f.state.doppler;
  EXPECT_EQ(d.geocentricVelocityKmh, 149597870 * f.state.almanac.sunDistance - 149597870 * lastDistanceAu);
  // Six weeks of growing distance in one "hour".
  EXPECT_GT(d.geocentricVelocityKmh, 1e6);
  EXPECT_EQ(f.state.doppler.previousSunDistanceAu, f.state.almanac.sunDistance);
}

TEST(HourlyVelocity, OnlyTheAnswerYReachesThePrinter) {
  for (const char* answer : {"Y", "y", "N", "yes", "Yes", "", " Y"}) {
    const std::string path = heliovel_test::TempPath("velocity_hardcopy.prn");
    {
      ProgramFixture f("", path);
      f.state.hardcopy.answer = answer;
      f.RunPassAt(46, 124, 4, 1, 1995, 1);
      EXPECT_EQ(f.console.printer().IsOpen(), std::string(answer) == "Y") << '"' << answer << '"';
    }
    const bool printed = !heliovel_test::ReadFileBytes(path).empty();
    EXPECT_EQ(printed, std::string(answer) == "Y") << '"' << answer << '"';
    std::remove(path.c_str());
  }
}

}  // namespace
}  // namespace heliovel
