// The Moon block: rise, set and transit found by the iteration, the events that are not
// found, the half minute that carries a transit to hour 24, the phase and the mean age.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::PassStep;
using heliovel_test::ProgramFixture;

// MoonLines: takes a latitude (longitude 124), a January 1995 day and a pass, gives the Moon
// block's four lines.
std::vector<std::string> MoonLines(double latitudeDeg, double day, int pass = 1) {
  ProgramFixture f;
  f.RunPassAt(latitudeDeg, 124, day, 1, 1995, pass, PassStep::kSunEvents);
  f.ClearScreen();
  MoonBlock(f.console.screen(), f.state.almanac);
  return f.ScreenLines();
}

TEST(MoonBlock, EveryPassOfTheGoldenRunPrintsTheGoldenLines) {
  const std::vector<std::string>& golden = heliovel_test::GoldenScreenLines();
  for (int day = 1; day <= 27; ++day) {
    for (int pass = 1; pass <= 24; ++pass) {
      const std::size_t moon = heliovel_test::IndexOfLineStarting(golden, "                  MOON",
                                                                  heliovel_test::GoldenHeaderIndex(day, pass));
      const std::vector<std::string> expected = heliovel_test::LinesBetween(golden, moon, "PHASE");
      ASSERT_EQ(MoonLines(46, day, pass), expected) << "day " << day << " pass " << pass;
    }
  }
}

TEST(MoonBlock, Jan4_1995RiseSetTransitPhaseAndAge) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 4, 1, 1995, 1, PassStep::kSunEvents);
  f.ClearScreen();
  MoonBlock(f.console.screen(), f.state.almanac);
  const std::vector<std::string> expected = {
      "                  MOON",
      "RISE 9  46 Local Time  SET 21  14 Local Time",
      "       TRANSIT 15  25 Local Time",
      "PHASE .14    MEAN AGE 3.14 DAYS",
  };
  EXPECT_EQ(f.ScreenLines(), expected);
  EXPECT_EQ(f.state.almanac.moonPhase, 0.14);
  EXPECT_EQ(f.state.almanac.moonMeanAge, 3.14);
}

TEST(MoonEvent, FoundEventsKeepTheirKindAndAClockAngleWithinTheDay) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 4, 1, 1995, 1, PassStep::kSunEvents);
  AlmanacValues& a = f.state.almanac;
  for (double kind : {-1.0, 1.0, 0.0}) {
    a.moonEventKind = kind;
    a.moonEventClock = a.pi;
    MoonEvent(a);
    EXPECT_EQ(a.moonEventKind, kind);
    EXPECT_GE(a.moonEventClock, 0);
    EXPECT_LT(a.moonEventClock, a.twoPi);
  }
  // 7 January: the set estimates jump between the end and the start of the day.
  f.StartDay(7, 1, 1995);
  f.RunPass(1, PassStep::kSunEvents);
  a.moonEventKind = 1;
  a.moonEventClock = a.pi;
  MoonEvent(a);
  EXPECT_EQ(a.moonEventKind, 1000);
}

struct UnsettledCase {
  double day;
  std::size_t line;
  const char* expected;
};

TEST(MoonBlock, EventsThatDoNotSettleNearMidnightShowTheNoEventMark) {
  const UnsettledCase cases[] = {
      {7, 1, "RISE 11  8 Local Time  SET **  ** Local Time"},
      {16, 2, "       TRANSIT **  ** Local Time"},
      {22, 1, "RISE **  ** Local Time  SET 10  24 Local Time"},
  };
  for (const UnsettledCase& c : cases) EXPECT_EQ(MoonLines(46, c.day)[c.line], c.expected) << c.day;
}

TEST(MoonBlock, AnEstimatePastTwoPiIsUsedAsItStands) {
  // 2 June 1995: the first correction of the set overshoots midnight (6.305 rad); that estimate,
  // not reduced into the day, leads on to the set two minutes before midnight.
  ProgramFixture f;
  f.RunPassAt(46, 124, 2, 6, 1995, 1, PassStep::kSunEvents);
  f.ClearScreen();
  MoonBlock(f.console.screen(), f.state.almanac);
  EXPECT_EQ(f.ScreenLine(1), "RISE 9  26 Local Time  SET 23  58 Local Time");
}

TEST(MoonBlock, TransitInTheLastHalfMinuteBeforeMidnightShowsHour24) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 15, 1, 1995, 1, PassStep::kSunEvents);
  f.ClearScreen();
  MoonBlock(f.console.screen(), f.state.almanac);
  EXPECT_EQ(f.ScreenLine(2), "       TRANSIT 24  0 Local Time");
  // moonEventClock still holds the transit: just under 2pi, within the half minute.
  const AlmanacValues& a = f.state.almanac;
  EXPECT_EQ(a.moonEventKind, 0);
  EXPECT_LT(a.moonEventClock, a.twoPi);
  EXPECT_GT(a.moonEventClock + a.halfMinuteAngle, a.twoPi);
}

TEST(MoonBlock, FarNorthWithTheMoonFarSouthHasNoEventsAtAll) {
  // 1 January 1995, new moon in the Sun's far southern place; a site at 85 north.
  ProgramFixture f;
  f.RunPassAt(85, 124, 1, 1, 1995, 1, PassStep::kSunEvents);
  AlmanacValues& a = f.state.almanac;
  // The first estimate (local noon) already has the Moon below the horizon at its transit.
  MoonPosition(a, (a.dayNumber - a.longitudeNoonOffset) + (a.zoneMeridian + a.pi) / a.twoPi);
  ASSERT_GT(std::fabs(a.latitude - a.bodyDeclination), a.pi / 2);
  f.ClearScreen();
  MoonBlock(f.console.screen(), f.state.almanac);
  EXPECT_EQ(f.ScreenLine(1), "RISE **  ** Local Time  SET **  ** Local Time");
  EXPECT_EQ(f.ScreenLine(2), "       TRANSIT **  ** Local Time");
}

TEST(MoonPhaseAndAge, FullAndNewPrintAsWholeNumbers) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 4, 1, 1995, 1, PassStep::kSunEvents);
  AlmanacValues& a = f.state.almanac;
  MoonPosition(a, a.dayNumber);
  const double moonLongitude = a.moonLongitude;
  struct Case {
    double elongation;  // moonLongitude - sunTrueLongitude
    const char* phaseText;
    double phase;
  };
  for (const Case& c : {Case{a.pi, "PHASE 1    MEAN AGE", 1}, Case{0, "PHASE 0    MEAN AGE", 0}}) {
    a.sunTrueLongitude = moonLongitude - c.elongation;
    f.ClearScreen();
    MoonBlock(f.console.screen(), f.state.almanac);
    EXPECT_EQ(a.moonPhase, c.phase);
    EXPECT_EQ(f.ScreenLine(3).rfind(c.phaseText, 0), 0u) << f.ScreenLine(3);
  }
}

}  // namespace
}  // namespace heliovel
