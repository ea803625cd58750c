// The lines the rig client writes to rigctld and reads from it.
#include "radio/rig_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace heliovel {
namespace {

// Checks both directions of the exchange with the daemon. Outgoing, RigHz rounds a frequency to
// whole Hz and SetFrequencyLine makes the F line from it; incoming, ParseRigReply sorts a line
// into a report code, a value in Hz or a malformed line. Both directions round a half upwards.
TEST(RigCommand, FormsTheFrequencyAsWholeHzInPlainDecimal) {
  struct Case {
    double hz;
    std::optional<std::string> line;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The limits apply after rounding: 0.5 becomes 1 and passes while 0.49 becomes 0 and is refused,
  // and 999'999'999'999.5 is refused because it rounds up to 13 digits. NaN, the infinities and
  // 1e20 have to be caught before the conversion to an integer, which is undefined for values that
  // do not fit.
  const Case cases[] = {
      {1296e6, "F 1296000000\n"},
      {1296e6 + 2834.4999, "F 1296002834\n"},
      {1296e6 + 2834.5, "F 1296002835\n"},
      {1296e6 - 2834.5, "F 1295997166\n"},
      {10368.1e6, "F 10368100000\n"},  // no exponent, however large
      {1.0, "F 1\n"},
      {0.5, "F 1\n"},
      {0.49, std::nullopt},
      {0.0, std::nullopt},
      {-1296e6, std::nullopt},
      {999'999'999'999.4, "F 999999999999\n"},
      {999'999'999'999.5, std::nullopt},
      {1e20, std::nullopt},
      {nan, std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<long long> whole = RigHz(c.hz);
    const std::optional<std::string> line = whole ? SetFrequencyLine(*whole) : std::nullopt;
    EXPECT_EQ(line, c.line) << c.hz;
  }
  // SetFrequencyLine checks the range itself, so a caller that did not go through RigHz still gets
  // no line for zero, a negative or a too high frequency.
  EXPECT_EQ(SetFrequencyLine(0), std::nullopt);
  EXPECT_EQ(SetFrequencyLine(-5), std::nullopt);
  EXPECT_EQ(SetFrequencyLine(kRigHighestHz + 1), std::nullopt);
}

TEST(RigCommand, ReadsTheDaemonsAnswers) {
  using Kind = RigReply::Kind;
  struct Case {
    const char* line;
    Kind kind;
    long long value;  // the report code or the Hz
  };
  // The parser takes the line without its line end, and a stray '\r' or trailing space makes it
  // malformed. A fraction needs digits on both sides of the point.
  const Case cases[] = {
      {"RPRT 0", Kind::kReport, 0},
      {"RPRT -1", Kind::kReport, -1},
      {"RPRT -11", Kind::kReport, -11},
      {"1296000000", Kind::kValue, 1296000000},
      {"145000000.000000", Kind::kValue, 145000000},
      {"145000000.5", Kind::kValue, 145000001},
      {"145000000.49", Kind::kValue, 145000000},
      {"", Kind::kMalformed, 0},
      {"RPRT", Kind::kMalformed, 0},
      {"RPRT ", Kind::kMalformed, 0},
      {"RPRT x", Kind::kMalformed, 0},
      {"RPRT -", Kind::kMalformed, 0},
      {"RPRT 0 ", Kind::kMalformed, 0},
      {"RPRT 1234567", Kind::kMalformed, 0},
      {"1296000000\r", Kind::kMalformed, 0},
      {"-5", Kind::kMalformed, 0},
      {"1.", Kind::kMalformed, 0},
      {".5", Kind::kMalformed, 0},
      {"1e9", Kind::kMalformed, 0},
      {"Frequency: 1296000000", Kind::kMalformed, 0},
      {"1234567890123456", Kind::kMalformed, 0},
  };
  for (const Case& c : cases) {
    const RigReply reply = ParseRigReply(c.line);
    EXPECT_EQ(reply.kind, c.kind) << c.line;
    // Only the field that belongs to the kind is compared; the 0 in the malformed rows is a
    // filler.
    if (c.kind == Kind::kReport) {
      EXPECT_EQ(reply.report, c.value) << c.line;
    }
    if (c.kind == Kind::kValue) {
      EXPECT_EQ(reply.valueHz, c.value) << c.line;
    }
  }
}

}  // namespace
}  // namespace heliovel
