// Dates so far out that the calendar arithmetic leaves the range of a double: the run must
// neither crash nor hang, and a value that is no longer finite prints as a word.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "driver/flow.h"
#include "textio/console.h"

namespace heliovel {
namespace {

struct FarDateCase {
  const char* name;
  const char* day;
  const char* year;
  const char* expectedInReport;  // a text the report must show
};

void PrintTo(const FarDateCase& c, std::ostream* os) { *os << c.name; }

class FarDates : public ::testing::TestWithParam<FarDateCase> {};

TEST_P(FarDates, RunEndsAtTheEndOfInputWithNonFiniteValuesAsWords) {
  const FarDateCase& c = GetParam();
  const std::string answers = std::string("\n\nN\n\n\n\n") + c.day + "\n1\n" + c.year + "\n";
  Console console(std::make_unique<StringLineReader>(answers), "/dev/null");
  EXPECT_EQ(RunInteractive(console), 0);
  const std::string& text = console.screen().Text();
  EXPECT_NE(text.find(c.expectedInReport), std::string::npos) << c.name;
  // Every pass still ends with its answer line, and the run ends at a date prompt.
  EXPECT_NE(text.find("Solar time, earth tilt, and Lat. Long. = "), std::string::npos);
  EXPECT_NE(text.rfind("  DAY? "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Calendar, FarDates,
                         ::testing::Values(
                             // (1D+308 - 1980) x 367 overflows to infinity, and infinity minus infinity is NaN.
                             FarDateCase{"year 1D+308", "1", "1D+308", "JULIAN DAY NaN "},
                             FarDateCase{"year 1D+308 transit", "1", "1D+308", "TRANSIT **  ** Local Time"},
                             FarDateCase{"year 1D+308 distance", "1", "1D+308", "DIST NaN "},
                             // A huge day stays finite but has no fraction left: every pass prints the same day.
                             FarDateCase{"day 1D+308", "1D+308", "1995", " 1D+308 JAN 1995 "}),
                         [](const ::testing::TestParamInfo<FarDateCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

}  // namespace
}  // namespace heliovel
