// The plot's labels: placed in rows without overlapping each other or the lines that tie them
// to their marks, beside a mark inside the edges, and the legend flowed into rows.
#include "plot/draw/labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

}  // namespace
}  // namespace heliovel
