// The day run: the date step's prompts and their defaults, the month test, the next day
// without prompts, and the hour fractions of a day run's passes.
#include "driver/day_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::ProgramFixture;

const std::string kHeading = "\n\n\nEnter Starting Date For Doppler Analysis:\n";
const std::string kNote = "\nNOTE: Day automatically updates (Please watch for last day of Month)\n";

struct DateStepCase {
  const char* name;
  double startDay, month, year;  // as the previous day run left them
  const char* answers;
  std::string screen;  // everything the date step writes
  double day, newMonth, newYear;
};

// PrintTo: a case shows as its name in the test output.
void PrintTo(const DateStepCase& c, std::ostream* os) { *os << c.name; }

class DateStepDialogue : public ::testing::TestWithParam<DateStepCase> {};

TEST_P(DateStepDialogue, PromptsDefaultsAndTheMonthTest) {
  const DateStepCase& c = GetParam();
  ProgramFixture f(c.answers);
  f.StartDay(c.startDay, c.month, c.year);
  f.state.dayRun.hourCounter = 24;
  DateStep(f.console, f.state.dayRun);
  EXPECT_EQ(f.ScreenText(), c.screen);
  const DayRunState& d = f.state.dayRun;
  EXPECT_EQ(d.currentDay, c.day);
  EXPECT_EQ(d.currentMonth, c.newMonth);
  EXPECT_EQ(d.currentYear, c.newYear);
  EXPECT_EQ(d.startDay, c.day);
  EXPECT_EQ(d.hourCounter, 0);
}

INSTANTIATE_TEST_SUITE_P(
    DateStep, DateStepDialogue,
    ::testing::Values(
        // The first run: day 1 and year 0 accepted as shown, a year of 0 kept.
        DateStepCase{"first_run_every_default_but_the_month", 0, 0, 0, "\n1\n\n",
                     kHeading + kNote + " 1   DAY? \n 0   MONTH (#)? \n 0   YEAR (EXAMP:1995)? \n", 1, 1, 0},
        // 13 is refused and becomes the value shown; Enter keeps it and is refused again.
        DateStepCase{"month_13_refused_until_12", 0, 0, 0, "\n13\n\n12\n1995\n",
                     kHeading + kNote +
                         " 1   DAY? \n 0   MONTH (#)? \nINVALID DATE\n 13   MONTH (#)? \nINVALID DATE\n"
                         " 13   MONTH (#)? \n 0   YEAR (EXAMP:1995)? \n",
                     1, 12, 1995},
        DateStepCase{"month_12_5_refused_2_5_kept", 0, 0, 0, "\n12.5\n2.5\n1995\n",
                     kHeading + kNote +
                         " 1   DAY? \n 0   MONTH (#)? \nINVALID DATE\n 12.5   MONTH (#)? \n"
                         " 0   YEAR (EXAMP:1995)? \n",
                     1, 2.5, 1995},
        // A month below 1 has no name: refused like one above 12, the refused value shown again.
        DateStepCase{"month_below_1_refused", 0, 0, 0, "\n\n-3\n0.5\n1\n1995\n",
                     kHeading + kNote +
                         " 1   DAY? \n 0   MONTH (#)? \nINVALID DATE\n 0   MONTH (#)? \nINVALID DATE\n"
                         " 0   MONTH (#)? \nINVALID DATE\n .5   MONTH (#)? \n 0   YEAR (EXAMP:1995)? \n",
                     1, 1, 1995},
        DateStepCase{"day_5_runs_on_to_6_without_prompts", 5, 1, 1995, "", kHeading, 6, 1, 1995},
        DateStepCase{"after_day_27_the_prompts_show_28", 27, 1, 1995, "\n\n\n",
                     kHeading + kNote + " 28   DAY? \n 1   MONTH (#)? \n 1995   YEAR (EXAMP:1995)? \n", 28, 1, 1995},
        DateStepCase{"day_30_of_a_30_day_month_asks_with_31", 30, 4, 1995, "\n\n\n",
                     kHeading + kNote + " 31   DAY? \n 4   MONTH (#)? \n 1995   YEAR (EXAMP:1995)? \n", 31, 4, 1995},
        DateStepCase{"typed_date_replaces_the_defaults", 27, 1, 1995, "10\n3\n1996\n",
                     kHeading + kNote + " 28   DAY? \n 1   MONTH (#)? \n 1995   YEAR (EXAMP:1995)? \n", 10, 3, 1996},
        DateStepCase{"negative_day_keeps_the_default", 27, 1, 1995, "-4\n\n\n",
                     kHeading + kNote + " 28   DAY? \n 1   MONTH (#)? \n 1995   YEAR (EXAMP:1995)? \n", 28, 1, 1995},
        DateStepCase{"typed_fraction_kept", 27, 1, 1995, "5.5\n\n\n",
                     kHeading + kNote + " 28   DAY? \n 1   MONTH (#)? \n 1995   YEAR (EXAMP:1995)? \n", 5.5, 1, 1995},
        // Asked again after an unreadable answer, only the input mark is shown.
        DateStepCase{
            "unreadable_day_asked_again_with_the_mark_only", 27, 1, 1995, "abc\n\n\n\n",
            kHeading + kNote + " 28   DAY? \n\nRedo from start\n? \n 1   MONTH (#)? \n 1995   YEAR (EXAMP:1995)? \n",
            28, 1, 1995}),
    [](const ::testing::TestParamInfo<DateStepCase>& info) { return std::string(info.param.name); });

TEST(DateStep, FirstRunWithYear0ComputesTheCalendarForIt) {
  ProgramFixture f("\n1\n\n");
  f.SetSite(46, 124, 0);
  DateStep(f.console, f.state.dayRun);
  f.ClearScreen();
  f.RunPass(1);
  // 1 January of year 0 (proleptic Gregorian) is Julian day 1721059.5, a Saturday.
  EXPECT_EQ(f.ScreenLine(4), " 1 JAN 0 ");
  EXPECT_EQ(f.ScreenLine(5), "DAY OF YEAR 1  JULIAN DAY 1721060 ");
  const std::vector<std::string> lines = f.ScreenLines();
  EXPECT_NE(heliovel_test::IndexOfLineStarting(lines, "     SATURDAY  1     JAN 0 "), lines.size());
}

TEST(DayRun, PassesCarryTheHourFractionOfTheStartDay) {
  ProgramFixture f;
  f.SetSite(46, 124, 0);
  f.StartDay(4, 1, 1995);
  DayRun(f.console, f.state);
  EXPECT_EQ(f.state.dayRun.hourCounter, 24);
  EXPECT_EQ(f.state.dayRun.currentDay, 23.0 / 24 + 4);
  // The 24 date headers of day 4 as the golden run printed them; pass 13 is day 4.5.
  const std::vector<std::string> lines = f.ScreenLines();
  const std::vector<std::string>& golden = heliovel_test::GoldenScreenLines();
  std::vector<std::string> mine, expected;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].rfind("DAY OF YEAR", 0) == 0) mine.push_back(lines[i - 1]);
  }
  for (int pass = 1; pass <= 24; ++pass) expected.push_back(golden[heliovel_test::GoldenHeaderIndex(4, pass)]);
  EXPECT_EQ(mine, expected);
  ASSERT_EQ(mine.size(), 24u);
  EXPECT_EQ(mine[12], " 4.5 JAN 1995 ");
}

}  // namespace
}  // namespace heliovel
