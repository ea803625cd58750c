// The CSV's words for values that are not numbers.
#include "forms/csv_form.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "forms/printout.h"
#include "support/printout_support.h"

namespace heliovel {
namespace {

using heliovel_test::Site;

TEST(PrintoutCsv, ValuesThatAreNotNumbersAreWords) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ShortestText(kInf), "Inf");
  EXPECT_EQ(ShortestText(-kInf), "-Inf");
  EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(ShortestText(-std::numeric_limits<double>::quiet_NaN()), "NaN");
  // An elevation whose square overflows: the corrected distances and the Doppler velocity
  // are not numbers.
  Printout p;
  p.figures = ComputeWindow({Site(46, 124, 1e308)}, {1995, 1, 1}, {1995, 1, 1}, 10);
  const std::vector<std::string> lines = heliovel_test::Lines(CsvForm(p));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_NE(lines[1].find(",NaN,NaN,NaN,NaN"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[1].find("nan"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace heliovel
