// The Sun's place and the angle helpers: the pass constants, the declination and distance
// line, the quadrant arctangent, the clock angle of an hour angle and its split.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "textio/number_text.h"

namespace heliovel {
namespace {

using heliovel_test::kDegToRad;
using heliovel_test::kPi;
using heliovel_test::PassStep;
using heliovel_test::ProgramFixture;

TEST(SunPassSetup, WorkingSiteInDegreesAndTheWidenedConstants) {
  ProgramFixture f;
  f.SetSite(46.5, 124.25, 0);
  SunPassSetup(f.state.almanac, f.state.site.latitudeDeg, f.state.site.longitudeDeg);
  const AlmanacValues& a = f.state.almanac;
  EXPECT_EQ(a.latitude, 46.5);
  EXPECT_EQ(a.longitude, 124.25);
  EXPECT_EQ(a.pi, 3.141592654);
  // Single-precision literals, widened: these digits show in the printed distance.
  EXPECT_EQ(a.obliquity, 0.40909498929977417);
  EXPECT_EQ(a.orbitEccentricity, 0.016728000715374947);
  EXPECT_EQ(a.halfMinuteAngle, 0.0021800000686198473);
  EXPECT_EQ(a.sunMeanLongitudeAtEpoch, 4.88376619);
  EXPECT_EQ(a.sunMeanLongitudeRate, 0.017202791);
  EXPECT_EQ(a.sunMeanAnomalyAtEpoch, 6.23471229);
  EXPECT_EQ(a.sunMeanAnomalyRate, 0.01720197);
}

TEST(SunPositionLine, EveryPassOfTheGoldenRunPrintsTheGoldenLine) {
  const std::vector<std::string>& golden = heliovel_test::GoldenScreenLines();
  for (int day = 1; day <= 27; ++day) {
    for (int pass = 1; pass <= 24; ++pass) {
      ProgramFixture f;
      f.RunPassAt(46, 124, day, 1, 1995, pass, PassStep::kSunPosition);
      // The header's eight lines, then "    DECL ... DIST ...".
      const std::size_t header = heliovel_test::GoldenHeaderIndex(day, pass);
      ASSERT_EQ(f.ScreenLine(8), golden[header + 4]) << "day " << day << " pass " << pass;
    }
  }
}

TEST(SunPositionLine, Jan4_1995AtPasses1And13) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 4, 1, 1995, 1, PassStep::kSunPosition);
  EXPECT_EQ(f.ScreenLine(8), "    DECL -22.7 DIST .983275283649114 ");
  EXPECT_EQ(f.state.almanac.sunDeclinationDegrees, -22.7);
  f.ClearScreen();
  f.RunPass(13, PassStep::kSunPosition);
  EXPECT_EQ(f.ScreenLine(8), "    DECL -22.65 DIST .9832788228306859 ");
}

// Around the March equinox the mean longitude is just below 2pi and the equation of centre
// carries the true longitude past it; the Sun's place is that of the reduced angle.
TEST(SunPosition, TrueLongitudeJustPastTwoPiGivesThePlaceOfTheReducedAngle) {
  ProgramFixture f;
  f.SetSite(46, 124, 0);
  std::optional<AlmanacValues> found;
  for (int day = 18; day <= 22 && !found; ++day) {
    f.StartDay(day, 3, 1995);
    for (int pass = 1; pass <= 24 && !found; ++pass) {
      f.RunPass(pass, PassStep::kSunPosition);
      if (f.state.almanac.sunTrueLongitude >= f.state.almanac.twoPi) found = f.state.almanac;
    }
  }
  ASSERT_TRUE(found.has_value());
  const AlmanacValues& a = *found;
  EXPECT_LT(a.sunMeanLongitude, a.twoPi);
  const double reduced = a.sunTrueLongitude - a.twoPi;
  const double sinDecl = std::sin(reduced) * std::sin(a.obliquity);
  EXPECT_NEAR(a.bodyDeclination, std::asin(sinDecl), 1e-9);
  EXPECT_GE(a.bodyRightAscension, 0);
  EXPECT_LT(a.bodyRightAscension, a.twoPi);
  EXPECT_NEAR(a.bodyRightAscension, std::atan2(std::sin(reduced) * std::cos(a.obliquity), std::cos(reduced)), 1e-9);
}

TEST(QuadrantArctan, AxesAndQuadrants) {
  struct Case {
    double y, x, expected;
  };
  const double quarter = 0.7853981633974483;  // the true pi/4, as arctan(1) gives it
  const Case cases[] = {
      {0, 0, kPi / 2},
      {1, 0, kPi / 2},
      {-1, 0, 2 * kPi - kPi / 2},
      {0, -1, kPi},
      {0, 1, 0},
      {1, 1, quarter},
      {1, -1, kPi - quarter},
      {-1, -1, quarter + kPi},
      {-1, 1, 2 * kPi - quarter},
  };
  for (const Case& c : cases) EXPECT_EQ(QuadrantArctan(c.y, c.x), c.expected) << c.y << ", " << c.x;
}

TEST(QuadrantArctan, NoResultIsNegative) {
  const double values[] = {-3, -1, -0.25, -0.0, 0, 0.25, 1, 3};
  for (double y : values) {
    for (double x : values) {
      const double a = QuadrantArctan(y, x);
      EXPECT_GE(a, 0) << y << ", " << x;
      EXPECT_LT(a, 2 * kPi) << y << ", " << x;
    }
  }
}

// DeclinationWithTie: takes a tie (a whole number and a half), gives a declination (radians)
// whose value in hundredths of a degree, as the rounding forms it, is exactly that tie.
double DeclinationWithTie(double hundredths) {
  double delta = hundredths / 100 * kDegToRad;
  for (int i = 0; i < 64 && delta * 100 / kDegToRad != hundredths; ++i) {
    delta = std::nextafter(delta, delta * 100 / kDegToRad < hundredths ? 10.0 : -10.0);
  }
  EXPECT_EQ(delta * 100 / kDegToRad, hundredths);
  return delta;
}

TEST(SunDeclinationRounding, HundredthsWithTiesTowardPlusInfinity) {
  struct Case {
    double hundredths;
    bool tie;
    double degrees;
    const char* printed;
  };
  const Case cases[] = {
      {12.5, true, 0.13, " .13"},    // a tie goes up
      {-12.5, true, -0.12, "-.12"},  // and up again when negative
      {-2284.5, true, -22.84, "-22.84"}, {12.49, false, 0.12, " .12"},
      {-12.51, false, -0.13, "-.13"},    {506.7, false, 5.07, " 5.07"},
  };
  for (const Case& c : cases) {
    ProgramFixture f;
    f.state.almanac.pi = kPi;
    f.state.almanac.degToRad = kDegToRad;
    f.state.almanac.bodyDeclination = c.tie ? DeclinationWithTie(c.hundredths) : c.hundredths / 100 * kDegToRad;
    SunDeclinationRounding(f.state.almanac);
    EXPECT_EQ(f.state.almanac.sunDeclinationDegrees, c.degrees) << c.hundredths;
    EXPECT_EQ(NumberText(f.state.almanac.sunDeclinationDegrees), c.printed) << c.hundredths;
  }
}

TEST(SplitClockAngle, HoursAndMinutesWithNoReductionIntoADay) {
  AlmanacValues a;
  a.pi = kPi;
  a.twoPi = 2 * kPi;
  const double halfMinute = 0.0021800000686198473;
  struct Case {
    double angle;
    double hours, minutes;
  };
  const Case cases[] = {
      {0, 0, 0},
      {kPi, 12, 0},
      {kPi / 2, 6, 0},
      {2 * kPi - 0.001, 23, 59},
      // Just below 2pi, the half minute carries it into hour 24.
      {std::nextafter(2 * kPi, 0.0) + halfMinute, 24, 0},
      {2 * kPi, 24, 0},
      // A negative angle: hour -1, the minutes counted forward from it.
      {-0.01, -1, 57},
  };
  for (const Case& c : cases) {
    const ClockTime t = SplitClockAngle(a, c.angle);
    EXPECT_EQ(t.hours, c.hours) << c.angle;
    EXPECT_EQ(t.minutes, c.minutes) << c.angle;
  }
}

TEST(HourAngleToClock, TransitAtASiteOnItsZoneMeridianIsNoonShiftedByLMinusAlpha) {
  AlmanacValues a;
  a.pi = kPi;
  a.twoPi = 2 * kPi;
  a.longitude = a.zoneMeridian = 120 * kDegToRad;
  a.sunMeanLongitude = 4.9;
  a.bodyRightAscension = 4.88;
  // The reduction works with the true circle, the ten-digit pi differs from it by 4e-10.
  EXPECT_NEAR(HourAngleToClock(a, 0), kPi - (4.9 - 4.88), 1e-9);
  // An hour angle that carries the time past midnight comes back into the day.
  EXPECT_NEAR(HourAngleToClock(a, 3.5), kPi - 0.02 + 3.5 - 2 * kPi, 1e-9);
  EXPECT_NEAR(HourAngleToClock(a, -3.5), kPi - 0.02 - 3.5 + 2 * kPi, 1e-9);
  // West of the zone meridian the clock is later.
  a.longitude = a.zoneMeridian + 0.1;
  EXPECT_NEAR(HourAngleToClock(a, 0), kPi - 0.02 + 0.1, 1e-9);
}

}  // namespace
}  // namespace heliovel
