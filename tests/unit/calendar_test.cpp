// The date step of every hour pass: Julian day, day of year, weekday, the zone meridian with
// its daylight-saving shift, dayNumber, the name lookups and the date header lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::kDegToRad;
using heliovel_test::kPi;
using heliovel_test::PassStep;
using heliovel_test::ProgramFixture;

// The expected Julian days are the standard ones of 0h of each date (the proleptic Gregorian
// ordinal plus 1721424.5), the weekdays those of the calendar, worked out apart from this code.
struct CalendarCase {
  const char* name;
  double day;
  double month;
  double year;
  int pass;
  double longitudeDeg;
  double julianDay;
  double printedJulianDay;
  double dayOfYear;
  double weekdayIndex;
  double zoneMeridianDeg;  // before the daylight-saving shift
  bool daylightSaving;
};

// PrintTo: a case shows as its name in the test output.
void PrintTo(const CalendarCase& c, std::ostream* os) { *os << c.name; }

class CalendarPass : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarPass, DayCountsWeekdayAndZone) {
  const CalendarCase& c = GetParam();
  ProgramFixture f;
  f.RunPassAt(46, c.longitudeDeg, c.day, c.month, c.year, c.pass, PassStep::kDateHeader);
  const AlmanacValues& a = f.state.almanac;
  // An hour fraction of 1/24 has no exact double: such passes are compared to a nanoday.
  const double tolerance = (c.pass == 1 || c.pass == 13) ? 0 : 1e-9;
  EXPECT_NEAR(a.julianDay, c.julianDay, tolerance);
  EXPECT_EQ(std::floor(a.julianDay + 1), c.printedJulianDay);
  EXPECT_NEAR(a.dayOfYear, c.dayOfYear, tolerance);
  EXPECT_EQ(a.weekdayIndex, c.weekdayIndex);
  double zone = c.zoneMeridianDeg * kDegToRad;
  if (c.daylightSaving) zone = zone - 15 * kDegToRad;
  EXPECT_EQ(a.zoneMeridian, zone);
  // The working site is in radians from here on.
  EXPECT_EQ(a.latitude, 46 * kDegToRad);
  EXPECT_EQ(a.longitude, c.longitudeDeg * kDegToRad);
}

constexpr double kHour = 1.0 / 24;

INSTANTIATE_TEST_SUITE_P(
    Calendar, CalendarPass,
    ::testing::Values(
        CalendarCase{"Jan4_1995_pass1", 4, 1, 1995, 1, 124, 2449721.5, 2449722, 4, 3, 120, false},
        // From the thirteenth pass on the Julian day is whole: weekday and printed day of the next date.
        CalendarCase{"Jan4_1995_pass13", 4, 1, 1995, 13, 124, 2449722, 2449723, 4.5, 4, 120, false},
        // 23 April 1995 is a Sunday with day of year 113: the window opens only past 113.
        CalendarCase{"Apr23_1995_pass1_outside", 23, 4, 1995, 1, 124, 2449830.5, 2449831, 113, 0, 120, false},
        CalendarCase{"Apr23_1995_pass2_inside", 23, 4, 1995, 2, 124, 2449830.5 + kHour, 2449831, 113 + kHour, 0, 120,
                     true},
        CalendarCase{"Apr30_1995_inside", 30, 4, 1995, 1, 124, 2449837.5, 2449838, 120, 0, 120, true},
        CalendarCase{"Oct22_1995_inside", 22, 10, 1995, 1, 124, 2450012.5, 2450013, 295, 0, 120, true},
        CalendarCase{"Oct29_1995_outside", 29, 10, 1995, 1, 124, 2450019.5, 2450020, 302, 0, 120, false},
        // The window's edges: a Sunday of day 114 is in, one of day 298 is out; the Saturday
        // before it still counts from its week's Sunday (day 291).
        CalendarCase{"Apr24_1994_sunday_114_inside", 24, 4, 1994, 1, 124, 2449466.5, 2449467, 114, 0, 120, true},
        CalendarCase{"Apr23_1994_saturday_113_outside", 23, 4, 1994, 1, 124, 2449465.5, 2449466, 113, 6, 120, false},
        CalendarCase{"Oct24_1999_sunday_297_inside", 24, 10, 1999, 1, 124, 2451475.5, 2451476, 297, 0, 120, true},
        CalendarCase{"Oct24_1998_saturday_297_inside", 24, 10, 1998, 1, 124, 2451110.5, 2451111, 297, 6, 120, true},
        CalendarCase{"Oct25_1998_sunday_298_outside", 25, 10, 1998, 1, 124, 2451111.5, 2451112, 298, 0, 120, false},
        CalendarCase{"Jan1_1980", 1, 1, 1980, 1, 124, 2444239.5, 2444240, 1, 2, 120, false},
        CalendarCase{"Jun11_1989", 11, 6, 1989, 1, 124, 2447688.5, 2447689, 162, 0, 120, true},
        CalendarCase{"Dec31_1996_leap", 31, 12, 1996, 1, 124, 2450448.5, 2450449, 366, 2, 120, false},
        CalendarCase{"Dec31_2000_leap", 31, 12, 2000, 1, 124, 2451909.5, 2451910, 366, 0, 120, false},
        CalendarCase{"Dec31_1995", 31, 12, 1995, 1, 124, 2450082.5, 2450083, 365, 0, 120, false},
        CalendarCase{"Mar1_1900_no_leap_day", 1, 3, 1900, 1, 124, 2415079.5, 2415080, 60, 4, 120, false},
        CalendarCase{"Mar1_2000_leap_day", 1, 3, 2000, 1, 124, 2451604.5, 2451605, 61, 3, 120, false},
        CalendarCase{"Jan1_year0", 1, 1, 0, 1, 124, 1721059.5, 1721060, 1, 6, 120, false},
        CalendarCase{"Jan32_is_Feb1", 32, 1, 1995, 1, 124, 2449749.5, 2449750, 32, 3, 120, false},
        // The zone meridian is the nearest multiple of 15 degrees, a half going up.
        CalendarCase{"longitude_7_4", 4, 1, 1995, 1, 7.4, 2449721.5, 2449722, 4, 3, 0, false},
        CalendarCase{"longitude_7_5", 4, 1, 1995, 1, 7.5, 2449721.5, 2449722, 4, 3, 15, false},
        CalendarCase{"longitude_22_5", 4, 1, 1995, 1, 22.5, 2449721.5, 2449722, 4, 3, 30, false}),
    [](const ::testing::TestParamInfo<CalendarCase>& info) { return std::string(info.param.name); });

TEST(CalendarDayNumber, Jan4_1995AtLongitude124CarriesTheNoonOffsetAndTheWidenedDrift) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 4, 1, 1995, 1, PassStep::kDateHeader);
  const AlmanacValues& a = f.state.almanac;
  const double noonOffset = 124 * kDegToRad / (2 * kPi) + 0.5;
  EXPECT_EQ(a.longitudeNoonOffset, noonOffset);
  EXPECT_NEAR(a.longitudeNoonOffset, 124.0 / 360 + 0.5, 1e-15);
  // julianDayOffset of 4 January 1995 is 2449721.5 - 2447689.
  const double beforeDrift = 2032.5 + 3449.5 + noonOffset;
  const double drift = 2.2000000043931323e-08 * beforeDrift + 0.000590000010561198;
  EXPECT_EQ(a.dayNumber, beforeDrift + drift);
  // The drift constants are single-precision literals: the double literals would differ here.
  EXPECT_NE(a.dayNumber, beforeDrift + (2.2e-08 * beforeDrift + 0.00059));
}

TEST(CalendarDayNumber, Jan1_1980IsTheNoonOffsetPlusTheDrift) {
  ProgramFixture f;
  f.RunPassAt(46, 124, 1, 1, 1980, 1, PassStep::kDateHeader);
  const AlmanacValues& a = f.state.almanac;
  EXPECT_EQ(a.julianDay - 2447689, -3449.5);
  const double noonOffset = a.longitudeNoonOffset;
  EXPECT_EQ(a.dayNumber, noonOffset + (2.2000000043931323e-08 * noonOffset + 0.000590000010561198));
}

TEST(JulianDayOfDate, ReturnsTheOffsetAndLeavesTheJulianDay) {
  ProgramFixture f;
  f.state.dayRun.currentYear = 1989;
  EXPECT_EQ(JulianDayOfDate(f.state.almanac, f.state.dayRun.currentYear, 11, 6), -0.5);
  EXPECT_EQ(f.state.almanac.julianDay, 2447688.5);
  f.state.dayRun.currentYear = 1995;
  // A day past the month's end counts on into the next month; a fraction is kept.
  const double jan32 = JulianDayOfDate(f.state.almanac, f.state.dayRun.currentYear, 32, 1);
  EXPECT_EQ(jan32, JulianDayOfDate(f.state.almanac, f.state.dayRun.currentYear, 1, 2));
  EXPECT_EQ(JulianDayOfDate(f.state.almanac, f.state.dayRun.currentYear, 29, 2),
            JulianDayOfDate(f.state.almanac, f.state.dayRun.currentYear, 1, 3));
  EXPECT_EQ(JulianDayOfDate(f.state.almanac, f.state.dayRun.currentYear, 4.25, 1), 2449721.75 - 2447689);
  EXPECT_EQ(f.state.almanac.julianDay, 2449721.75);
}

TEST(CalendarHeader, Jan4_1995Passes1And13MatchTheGoldenRun) {
  for (int pass : {1, 13}) {
    ProgramFixture f;
    f.RunPassAt(46, 124, 4, 1, 1995, pass, PassStep::kDateHeader);
    const std::vector<std::string>& golden = heliovel_test::GoldenScreenLines();
    const std::size_t header = heliovel_test::GoldenHeaderIndex(4, pass);
    // Four empty lines, the date, the day of year and Julian day, an empty line, "SUN".
    const std::vector<std::string> expected(golden.begin() + header - 4, golden.begin() + header + 4);
    EXPECT_EQ(f.ScreenLines(), expected) << "pass " << pass;
  }
  ProgramFixture f;
  f.RunPassAt(46, 124, 4, 1, 1995, 13, PassStep::kDateHeader);
  EXPECT_EQ(f.ScreenLine(4), " 4.5 JAN 1995 ");
  EXPECT_EQ(f.ScreenLine(5), "DAY OF YEAR 4.5  JULIAN DAY 2449723 ");
}

struct NameCase {
  double value;
  const char* name;
};

TEST(CalendarNames, MonthNameRoundsItsPositionHalfToEven) {
  const NameCase cases[] = {
      {1, "JAN"},   {2, "FEB"}, {3, "MAR"},  {4, "APR"},  {5, "MAY"},  {6, "JUN"},   {7, "JUL"},
      {8, "AUG"},   {9, "SEP"}, {10, "OCT"}, {11, "NOV"}, {12, "DEC"}, {2.5, "BMA"},  // position 5.5 goes to 6
      {1.5, "ANF"},                                                                   // position 2.5 goes to 2
      {12.5, "C"},  // position 35.5 goes to 36, the table's last letter
      {13, ""},     // past the table's end
  };
  for (const NameCase& c : cases) EXPECT_EQ(MonthName(c.value), c.name) << c.value;
}

TEST(CalendarNames, WeekdayNameIsNineCharactersFromPosition9TimesIndexPlus1) {
  const NameCase cases[] = {
      {0, "SUNDAY   "},
      {1, "MONDAY   "},
      {2, "TUESDAY  "},
      {3, "WEDNESDAY"},
      {4, "THURSDAY "},
      {5, "FRIDAY   "},
      {6, "SATURDAY "},
      {2.5, "AY  WEDNE"},  // position 23.5 goes to 24
      {0.5, "Y   MONDA"},  // position 5.5 goes to 6
      {6.5, "DAY "},       // position 59.5 goes to 60: only four characters are left
      {7, ""},
  };
  for (const NameCase& c : cases) EXPECT_EQ(WeekdayName(c.value), c.name) << c.value;
}

}  // namespace
}  // namespace heliovel
