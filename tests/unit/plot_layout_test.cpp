// The plot's pure layout: labels placed in rows without overlapping each other or the lines
// that tie them to their marks, labels beside a mark, the legend flowed into rows; and the
// long window's reduction to ranges and shares of matched hours.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "plot/draw/labels.h"
#include "plot/series.h"

namespace heliovel {
namespace {

struct PlaceCase {
  const char* name;
  std::vector<LabelSpan> labels;
  int rows;
  std::vector<int> placed;
};

class LabelPlacement : public testing::TestWithParam<PlaceCase> {};

TEST_P(LabelPlacement, NoTwoOverlap) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(PlaceLabels(c.labels, c.rows, 4), c.placed);
}

INSTANTIATE_TEST_SUITE_P(PlotLabels, LabelPlacement,
                         testing::Values(
                             // Apart by the gap exactly: one row; closer: the next row; no row left: left out.
                             PlaceCase{"gap_exactly", {{0, 10}, {14, 10}}, 1, {0, 0}},
                             PlaceCase{"stacked", {{0, 10}, {13, 10}, {26, 10}}, 2, {0, 1, 0}},
                             PlaceCase{"no_room", {{0, 50}, {10, 50}, {20, 50}}, 2, {0, 1, -1}},
                             // First come, first placed: a later label never moves an earlier one.
                             PlaceCase{"order_counts", {{20, 50}, {0, 18}}, 1, {0, -1}},
                             // A label in row 1 whose leader would cross the label below it is left out...
                             PlaceCase{"leader_crosses_lower", {{4, 60, 0}, {49, 60, 45}}, 2, {0, -1}},
                             // ... but a leader beside the lower label's start, or past its end, is clear of it.
                             PlaceCase{"leader_before_lower", {{4, 60, 0}, {0, 60, -1}}, 2, {0, 1}},
                             PlaceCase{"leader_after_lower", {{4, 30, 0}, {50, 30, 46}}, 2, {0, 0}},
                             // A lower label may not cover the leader of one placed above it before: it goes up.
                             PlaceCase{"lower_covers_leader", {{30, 40}, {20, 40, 16}, {0, 15}}, 2, {0, 1, 1}},
                             // Date labels have no leader.
                             PlaceCase{"no_leaders", {{0, 40}, {30, 40}, {60, 40}}, 1, {0, -1, 0}}),
                         [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(PlotLabels, BesideTheMarkInsideTheEdges) {
  struct Case {
    double x, width, left;
  } const cases[] = {
      {100, 50, 104},  // right of the mark
      {950, 50, 896},  // would pass 1000: left of the mark
      {30, 50, 34},    // near the left edge: right of it
      {60, 980, 0},    // wider than the room: from the left edge
  };
  for (const Case& c : cases) EXPECT_EQ(LabelBeside(c.x, c.width, 4, 0, 1000), c.left) << c.x;
}

TEST(PlotLabels, LegendFlowsIntoRows) {
  const std::vector<FlowPlace> places = FlowInRows({300, 300, 300, 950, 100}, 80, 976);
  const double lefts[] = {80, 380, 80, 80, 80};
  const int rows[] = {0, 0, 1, 2, 3};  // 300 + 300 + 300 passes 896; the widest has a row of its own
  ASSERT_EQ(places.size(), 5u);
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_EQ(places[i].left, lefts[i]) << i;
    EXPECT_EQ(places[i].row, rows[i]) << i;
  }
}

TEST(PlotRanges, ADayABucketUntilTheDaysOutnumberTheColumns) {
  struct Case {
    double days, columns, hours;
  } const cases[] = {
      {21, 896, 24}, {896, 896, 24}, {897, 896, 48}, {3653, 896, 120}, {3652425, 896, 24 * 4077},
  };
  for (const Case& c : cases) EXPECT_EQ(RangeBucketHours(c.days * 24, c.columns), c.hours) << c.days;
}

TEST(PlotRanges, LowestAndHighestOfEachBucketWithinTheAxis) {
  // Buckets of a day from u = 0: the axis begins 8 hours before it (an eastern site) and ends
  // mid-day; the first and last bucket are cut to the axis. A NaN is left out, and so is a
  // bucket that holds nothing else.
  RangeReducer r(-8, 60, 24);
  for (double u : {-7.5, -0.5, 0.5, 23.5}) r.Add(u, u);
  r.Add(30, NAN);
  r.Add(50.5, 7);
  r.Add(59.5, -7);
  const std::vector<PlotRange> ranges = r.Ranges();
  ASSERT_EQ(ranges.size(), 3u);
  const double want[][4] = {{-8, 0, -7.5, -0.5}, {0, 24, 0.5, 23.5}, {48, 60, -7, 7}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ranges[i].u0, want[i][0]) << i;
    EXPECT_EQ(ranges[i].u1, want[i][1]) << i;
    EXPECT_EQ(ranges[i].low, want[i][2]) << i;
    EXPECT_EQ(ranges[i].high, want[i][3]) << i;
  }
}

TEST(PlotRanges, SharesOfMatchedHoursJoinedWhereEqual) {
  ShareReducer r(0, 96, 24);
  for (int h = 0; h < 96; ++h) r.Add(h + 0.5, h < 48 ? h % 4 == 0 : h >= 72 && h % 2 == 0);
  const std::vector<PlotShade> shades = r.Shades();
  // Days 1 and 2: a quarter each, joined; day 3 none; day 4 a half.
  ASSERT_EQ(shades.size(), 2u);
  EXPECT_EQ(shades[0].u0, 0);
  EXPECT_EQ(shades[0].u1, 48);
  EXPECT_EQ(shades[0].share, 0.25);
  EXPECT_EQ(shades[1].u0, 72);
  EXPECT_EQ(shades[1].u1, 96);
  EXPECT_EQ(shades[1].share, 0.5);
}

}  // namespace
}  // namespace heliovel
