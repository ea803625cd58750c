// The plot's axes chosen from the figures: the value scale and its grid labels, and the UTC
// date ticks of short and long windows.
#include "plot/axes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/civil_date.h"

namespace heliovel {
namespace {

TEST(PlotScale, NiceStepIsOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double range, parts, step;
  } const cases[] = {
      {600, 6, 100},                                              // exactly a power of ten a part
      {6, 6, 1},      {7, 6, 2},     {13, 6, 5},    {59, 6, 10},  // 9.83 a part: the next power
      {2191, 6, 500}, {0.5, 6, 0.1}, {3e6, 6, 5e5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(NiceStep(c.range, c.parts), c.step) << c.range << " / " << c.parts;
}

TEST(PlotScale, WholeStepsAroundTheRange) {
  const PlotValueScale s = ChooseValueScale(-1107, 1084);
  EXPECT_EQ(s.step, 500);
  EXPECT_EQ(s.low, -1500);
  EXPECT_EQ(s.high, 1500);
}

TEST(PlotScale, AFlatCurveIsWidenedFirst) {
  // 5.3 alone: 4.3 to 6.3, steps of 0.5.
  const PlotValueScale s = ChooseValueScale(5.3, 5.3);
  EXPECT_EQ(s.step, 0.5);
  EXPECT_EQ(s.low, 4);
  EXPECT_EQ(s.high, 6.5);
}

std::vector<std::string> Labels(const std::vector<PlotGridLine>& lines) {
  std::vector<std::string> labels;
  for (const PlotGridLine& l : lines) labels.push_back(l.label);
  return labels;
}

TEST(PlotScale, GridLinesFromLowToHighInTheProgramsNumberText) {
  EXPECT_EQ(Labels(ScaleGridLines({-1500, 1500, 500})),
            (std::vector<std::string>{"-1500", "-1000", "-500", "0", "500", "1000", "1500"}));
  // Steps of 0.2 (the finest a range of 1 km/h gets) add up to a little beside 0 and beside
  // the top: 0 still reads 0, and the top line is still drawn.
  const std::vector<PlotGridLine> fifths = ScaleGridLines({-0.6, 0.6, 0.2});
  EXPECT_EQ(Labels(fifths), (std::vector<std::string>{"-.6", "-.4", "-.2", "0", ".2", ".4", ".6"}));
  EXPECT_NE(fifths[3].value, 0);
}

struct TickCase {
  const char* name;
  CivilDate first;  // the first tick's day
  int days;
  CivilDate origin;  // u = 0
  std::vector<double> u;
  std::vector<std::string> labels;
  std::vector<std::string> years;
};

class UtcTicks : public testing::TestWithParam<TickCase> {};

TEST_P(UtcTicks, StandFarEnoughApart) {
  const TickCase& c = GetParam();
  const PlotFrame frame;
  const double pixelsPerDay = (frame.right - frame.left) / c.days;
  const long long first = DaysSinceEpoch(c.first);
  const std::vector<PlotDateTick> ticks =
      ChooseUtcTicks(first, first + c.days - 1, DaysSinceEpoch(c.origin), pixelsPerDay);
  std::vector<double> u;
  std::vector<std::string> labels, years;
  for (const PlotDateTick& t : ticks) {
    u.push_back(t.u);
    labels.push_back(t.label);
    years.push_back(t.year);
  }
  EXPECT_EQ(u, c.u);
  EXPECT_EQ(labels, c.labels);
  EXPECT_EQ(years, c.years);
}

INSTANTIATE_TEST_SUITE_P(PlotAxes, UtcTicks,
                         testing::Values(
                             // 179 px a day: every day at its 00:00 UTC, the year at the first tick of each year.
                             TickCase{"five_days_over_new_year",
                                      {1994, 12, 30},
                                      5,
                                      {1994, 12, 30},
                                      {0, 24, 48, 72, 96},
                                      {"DEC 30", "DEC 31", "JAN 1", "JAN 2", "JAN 3"},
                                      {"1994", "", "1995", "", ""}},
                             // A window whose first pass begins after 00:00 UTC of its first date (a western site):
                             // the first tick is the next day's, an hour count from the first date's 00:00.
                             TickCase{"west_of_greenwich",
                                      {1995, 1, 5},
                                      3,
                                      {1995, 1, 4},
                                      {24, 48, 72},
                                      {"JAN 5", "JAN 6", "JAN 7"},
                                      {"1995", "", ""}},
                             // 42.7 px a day: every second day from the first.
                             TickCase{"three_weeks",
                                      {1995, 6, 24},
                                      21,
                                      {1995, 6, 24},
                                      {0, 48, 96, 144, 192, 240, 288, 336, 384, 432, 480},
                                      {"JUN 24", "JUN 26", "JUN 28", "JUN 30", "JUL 2", "JUL 4", "JUL 6", "JUL 8",
                                       "JUL 10", "JUL 12", "JUL 14"},
                                      {"1995", "", "", "", "", "", "", "", "", "", ""}},
                             // 2.5 px a day: 14 days are too close, so the first of every month.
                             TickCase{
                                 "a_year",
                                 {1995, 1, 1},
                                 365,
                                 {1995, 1, 1},
                                 {0, 744, 1416, 2160, 2880, 3624, 4344, 5088, 5832, 6552, 7296, 8016},
                                 {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
                                 {"1995", "", "", "", "", "", "", "", "", "", "", ""}},
                             // 0.06 px a day: every 60 months, the Januaries of years divisible by 5; a window
                             // starting mid-year has no tick before its first such January.
                             TickCase{"forty_years",
                                      {1991, 7, 1},
                                      14854,
                                      {1991, 7, 1},
                                      {30720, 74544, 118392, 162216, 206040, 249864, 293712, 337536},
                                      {"JAN", "JAN", "JAN", "JAN", "JAN", "JAN", "JAN", "JAN"},
                                      {"1995", "2000", "2005", "2010", "2015", "2020", "2025", "2030"}}),
                         [](const testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace heliovel
