// The plot's series: the long window's reduction to ranges, a day a bucket until the days
// outnumber the columns, and the shares of matched hours.
#include "plot/series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace heliovel {
namespace {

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
