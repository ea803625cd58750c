// Sunrise, sunset, transit and the twilights: the lines of every golden pass, the days with
// no rise or set, the missing nautical twilight, the transit test and the drift correction.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::kPi;
using heliovel_test::PassStep;
using heliovel_test::ProgramFixture;

const double kRiseSetSine = double(-0.014539f);
const double kNauticalSine = double(-0.20791f);

const std::string kNoRiseNoSet = "RISE **  ** Local Time   SET **  ** Local Time";
const std::string kNoTransit = "           TRANSIT **  ** Local Time";
const std::string kAstronomicalHeading = "           ASTRONOMICAL TWILIGHT";

TEST(SunEvents, EveryPassOfTheGoldenRunPrintsTheGoldenLines) {
  const std::vector<std::string>& golden = heliovel_test::GoldenScreenLines();
  for (int day = 1; day <= 27; ++day) {
    for (int pass = 1; pass <= 24; ++pass) {
      ProgramFixture f;
      f.RunPassAt(46, 124, day, 1, 1995, pass, PassStep::kSunEvents);
      const std::vector<std::string> lines = f.ScreenLines();
      // From the line after "DECL ... DIST" to the astronomical twilight line.
      const std::vector<std::string> mine(lines.begin() + 9, lines.end());
      const std::vector<std::string> expected =
          heliovel_test::LinesBetween(golden, heliovel_test::GoldenHeaderIndex(day, pass) + 5, "STARTS ");
      ASSERT_EQ(mine, expected) << "day " << day << " pass " << pass;
    }
  }
}

// SunEventLines: takes a latitude (longitude 124) and a date, gives the lines that SunEvents
// alone writes in pass 1.
std::vector<std::string> SunEventLines(double latitudeDeg, double day, double month, double year) {
  ProgramFixture f;
  f.RunPassAt(latitudeDeg, 124, day, month, year, 1, PassStep::kSunPosition);
  f.ClearScreen();
  SunEvents(f.console.screen(), f.state.almanac);
  return f.ScreenLines();
}

TEST(SunEvents, PolarNightAndPolarDayPrintTheSameRiseAndSetLine) {
  // 80 north: in January the Sun stays below the horizon (c > 1), in June above it (c < -1).
  const std::vector<std::string> night = SunEventLines(80, 4, 1, 1995);
  const std::vector<std::string> day = SunEventLines(80, 21, 6, 1995);
  ASSERT_GE(night.size(), 5u);
  ASSERT_GE(day.size(), 5u);
  EXPECT_EQ(night[0], kNoRiseNoSet);
  EXPECT_EQ(day[0], kNoRiseNoSet);
  // In the polar night even the upper transit is below the horizon (80 + 22.7 > 90).
  EXPECT_EQ(night[1], kNoTransit);
  EXPECT_NE(day[1], kNoTransit);
  // Neither has a nautical twilight: the empty line and the heading follow the transit.
  EXPECT_EQ(night[2], "");
  EXPECT_EQ(night[3], kAstronomicalHeading);
  EXPECT_EQ(day[2], "");
  EXPECT_EQ(day[3], kAstronomicalHeading);
  EXPECT_EQ(day[4], "STARTS  **  ** Local Time  ENDS **  ** Local Time");
}

TEST(SunEvents, NauticalTwilightThatDoesNotEndLeavesNoLine) {
  // 60 north at the June solstice: the Sun rises and sets but never gets 12 degrees down.
  ProgramFixture f;
  f.RunPassAt(60, 124, 21, 6, 1995, 1, PassStep::kSunPosition);
  ASSERT_LT(RiseSetTest(f.state.almanac, kNauticalSine).c, -1);
  f.ClearScreen();
  SunEvents(f.console.screen(), f.state.almanac);
  const std::vector<std::string> lines = f.ScreenLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("RISE ", 0), 0u);
  EXPECT_EQ(lines[0].find("**"), std::string::npos);
  EXPECT_EQ(lines[1].rfind("           TRANSIT ", 0), 0u);
  EXPECT_EQ(lines[1].find("**"), std::string::npos);
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], kAstronomicalHeading);
  EXPECT_EQ(lines[4], "STARTS  **  ** Local Time  ENDS **  ** Local Time");
}

TEST(SunEventPair, ACosineOfExactlyOneOrMinusOneIsNoEvent) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 4, 1, 1995, 1, PassStep::kSunPosition);
  AlmanacValues& a = f.state.almanac;
  // At the equator with the Sun on it, c is the altitude sine itself.
  a.latitude = 0;
  a.bodyDeclination = 0;
  struct Case {
    double altitudeSine;
    bool happened;
  };
  for (const Case& c : {Case{1, false}, Case{-1, false}, Case{0.999, true}, Case{-0.999, true}}) {
    ASSERT_EQ(RiseSetTest(a, c.altitudeSine).c, c.altitudeSine);
    EXPECT_EQ(SunEventPair(a, c.altitudeSine).happened, c.happened) << c.altitudeSine;
  }
}

TEST(SunEvents, TransitOnlyWhileLatitudeMinusDeclinationIsWithinAQuarterTurn) {
  struct Case {
    const char* name;
    double latitude, declination;  // radians
    bool transit;
  };
  const Case cases[] = {
      {"exactly a quarter turn", kPi / 2, 0, true},
      {"just over", kPi / 2, -1e-9, false},
      {"just under", kPi / 2, 1e-9, true},
      {"just over, south", -(kPi / 2), 1e-9, false},
      {"just under, south", -(kPi / 2), -1e-9, true},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    f.RunPassAt(46, 124, 4, 1, 1995, 1, PassStep::kSunPosition);
    f.state.almanac.latitude = c.latitude;
    f.state.almanac.bodyDeclination = c.declination;
    f.ClearScreen();
    SunEvents(f.console.screen(), f.state.almanac);
    // The transit time depends on the right ascension only: that of 4 January 1995.
    EXPECT_EQ(f.ScreenLine(1), c.transit ? "           TRANSIT 12  20 Local Time" : kNoTransit) << c.name;
  }
}

// ObservedCorrection: takes the Sun's values, an altitude sine and the event (morning or
// evening), gives the drift correction (radians of clock angle) that SunEventPair applied,
// read back through the printed minute: the half-minute angle is replaced by one that puts the
// uncorrected time exactly on a minute boundary plus e, so the printed minute reaches that
// boundary once e + correction >= 0. Bisection on e finds the correction to within 1e-12.
double ObservedCorrection(AlmanacValues a, double altitudeSine, bool morning) {
  const RiseSet rs = RiseSetTest(a, altitudeSine);
  const double uncorrected = HourAngleToClock(a, morning ? -rs.h0 : rs.h0);
  const double minuteAngle = a.twoPi / 1440;
  const double boundaryMinute = std::floor(uncorrected / minuteAngle) + 1;
  const double boundary = boundaryMinute * minuteAngle;
  auto reaches = [&](double e) {
    a.halfMinuteAngle = boundary - uncorrected + e;
    const EventPair pair = SunEventPair(a, altitudeSine);
    const ClockTime t = morning ? pair.morning : pair.evening;
    return t.hours * 60 + t.minutes >= boundaryMinute;
  };
  double below = -0.01, above = 0.01;
  EXPECT_FALSE(reaches(below));
  EXPECT_TRUE(reaches(above));
  while (above - below > 1e-12) {
    const double middle = (below + above) / 2;
    (reaches(middle) ? above : below) = middle;
  }
  return -(below + above) / 2;
}

struct DriftCase {
  const char* name;
  double day, month;
};

// SunAt46North: the almanac values after the Sun's position of pass 1 of a 1995 date at 46/124.
AlmanacValues SunAt46North(const DriftCase& c) {
  ProgramFixture f;
  f.RunPassAt(46, 124, c.day, c.month, 1995, 1, PassStep::kSunPosition);
  return f.state.almanac;
}

TEST(SunEventDrift, PositiveAtTheMarchEquinoxNegativeAtTheSeptemberOneUnderHalfAMinute) {
  const double halfMinute = 2 * kPi / 2880;
  const AlmanacValues march = SunAt46North({"March equinox", 21, 3});
  const AlmanacValues september = SunAt46North({"September equinox", 23, 9});
  const double marchMorning = ObservedCorrection(march, kRiseSetSine, true);
  const double marchEvening = ObservedCorrection(march, kRiseSetSine, false);
  const double septemberMorning = ObservedCorrection(september, kRiseSetSine, true);
  const double septemberEvening = ObservedCorrection(september, kRiseSetSine, false);
  EXPECT_GT(marchMorning, 0);
  EXPECT_LT(marchMorning, halfMinute);
  EXPECT_LT(septemberMorning, 0);
  EXPECT_GT(septemberMorning, -halfMinute);
  // The same shift for the morning and the evening event.
  EXPECT_NEAR(marchEvening, marchMorning, 1e-9);
  EXPECT_NEAR(septemberEvening, septemberMorning, 1e-9);
  // Opposite signs by about the same amount.
  EXPECT_NEAR(-septemberMorning, marchMorning, 0.1 * marchMorning);
}

TEST(SunEventDrift, VanishesAtTheSolstices) {
  const double marchMorning = ObservedCorrection(SunAt46North({"March equinox", 21, 3}), kRiseSetSine, true);
  for (const DriftCase& c : {DriftCase{"June solstice", 21, 6}, DriftCase{"December solstice", 22, 12}}) {
    const AlmanacValues a = SunAt46North(c);
    EXPECT_LT(std::fabs(ObservedCorrection(a, kRiseSetSine, true)), 0.02 * marchMorning) << c.name;
    EXPECT_LT(std::fabs(ObservedCorrection(a, kRiseSetSine, false)), 0.02 * marchMorning) << c.name;
  }
  // With the true longitude at a quarter turn the cosine, and the correction, are nil.
  AlmanacValues a = SunAt46North({"June solstice", 21, 6});
  a.sunTrueLongitude = kPi / 2;
  EXPECT_LT(std::fabs(ObservedCorrection(a, kRiseSetSine, true)), 1e-10);
}

}  // namespace
}  // namespace heliovel
