// The number text against the fixed table of edge cases and against the exact reference
// over random and deliberately awkward doubles, in both precisions.
#include "textio/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/exact_decimal.h"

namespace {

using heliovel::NumberText;
using heliovel::Precision;
using heliovel_test::ExactDecimalOf;
using heliovel_test::ReferenceNumberText;

Precision PrecisionOf(bool single) { return single ? Precision::kSingle : Precision::kDouble; }

std::string Hex(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  static const char* kHex = "0123456789abcdef";
  std::string s = "0x";
  for (int shift = 60; shift >= 0; shift -= 4) s.push_back(kHex[(bits >> shift) & 0xf]);
  return s;
}

// Compares NumberText with the reference for every value in both precisions (one exact
// expansion serves both); gives the first few differences as bit pattern, precision,
// program's text and reference text; empty when all agree.
std::string Mismatches(const std::vector<double>& values) {
  std::string report;
  long total = 0;
  for (double v : values) {
    const bool special = v == 0 || !std::isfinite(v);
    heliovel_test::ExactDecimal exact;
    if (!special) exact = ExactDecimalOf(std::fabs(v));
    for (bool single : {false, true}) {
      const std::string got = NumberText(v, PrecisionOf(single));
      const std::string want =
          special ? ReferenceNumberText(v, single) : heliovel_test::ReferenceTextFromExact(v < 0, exact, single);
      if (got == want) continue;
      if (total++ < 20) report += Hex(v) + (single ? " single" : " double") + ": \"" + got + "\" vs \"" + want + "\"\n";
    }
  }
  if (total > 0) report += std::to_string(total) + " texts differ\n";
  return report;
}

void ExpectAgreesInBothPrecisions(const std::vector<double>& values) { EXPECT_EQ(Mismatches(values), ""); }

double FromBits(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

double Widened(float f) { return static_cast<double>(f); }

struct TextCase {
  double value;
  bool single;
  const char* text;
};

// The rows of the console's edge-case table, then the values around them that the table
// only implies. Each row holds for the program and for the reference.
TEST(NumberText, EdgeCaseTable) {
  const TextCase cases[] = {
      {0.0, false, " 0"},
      {5.0, false, " 5"},
      {-5.0, false, "-5"},
      {0.57, false, " .57"},
      {-0.05, false, "-.05"},
      {16.5, false, " 16.5"},
      {1.0 / 3.0, false, " .3333333333333333"},
      {2.0 / 3.0, false, " .6666666666666666"},
      {1e15, false, " 1000000000000000"},
      {1e16, false, " 1D+16"},
      {1.5e-15, false, " .0000000000000015"},
      {1.5e-16, false, " 1.5D-16"},
      {Widened(0.1f), true, " .1"},
      {Widened(1e7f), true, " 1E+07"},
      {Widened(1e-8f), true, " 1E-08"},
      // Around the table.
      {-0.0, false, " 0"},
      {-0.0, true, " 0"},
      {0.0, true, " 0"},
      {Widened(0.1f), false, " .1000000014901161"},
      {1e7, false, " 10000000"},
      {9999999.0, true, " 9999999"},
      {1e-16, false, " .0000000000000001"},
      {1e-17, false, " 1D-17"},
      {-1e16, false, "-1D+16"},
      {123456.0, true, " 123456"},
      {0.0001, true, " .0001"},
      {1e-7, true, " .0000001"},
      {1.5e-7, true, " 1.5E-07"},
      {1234567.0, true, " 1234567"},
      {12345678.0, true, " 1.234568E+07"},
      {std::numeric_limits<double>::infinity(), false, " Inf"},
      {-std::numeric_limits<double>::infinity(), true, "-Inf"},
      {std::numeric_limits<double>::quiet_NaN(), false, " NaN"},
      {-std::numeric_limits<double>::quiet_NaN(), true, " NaN"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.single ? " single" : " double"));
    EXPECT_EQ(NumberText(c.value, PrecisionOf(c.single)), c.text);
    EXPECT_EQ(ReferenceNumberText(c.value, c.single), c.text);
  }
}

// Values picked for their digits: ties at the seventeenth digit, carries into a new power
// of ten, the last double before and after the fixed-form limits, the ends of the range.
TEST(NumberText, AwkwardValuesWithKnownTexts) {
  // Just below 0.12345675: sixteen digits give ...7500000000, so a single rounds a second
  // time, up, where one rounding of the exact value to 7 digits would go down.
  double belowTie = 0.12345675;
  while (ExactDecimalOf(belowTie).digits >= "12345675") belowTie = std::nextafter(belowTie, 0.0);
  const TextCase cases[] = {
      {1234567890123456.5, false, " 1234567890123457"},
      {-1234567890123456.5, false, "-1234567890123457"},
      {123456789012345.25, false, " 123456789012345.3"},
      {123456789012345.75, false, " 123456789012345.8"},
      {131071.0 / 131072.0, false, " .9999923706054688"},
      {std::ldexp(1.0, -24), false, " 5.960464477539063D-08"},
      {std::ldexp(1.0, -11), true, " 4.882813E-04"},
      {belowTie, false, " .12345675"},
      {belowTie, true, " .1234568"},
      {std::nextafter(1e15, 0.0), false, " 999999999999999.9"},
      {std::nextafter(1e15, 2e15), false, " 1000000000000000"},
      {std::nextafter(1e16, 0.0), false, " 9999999999999998"},
      {std::nextafter(1e16, 2e16), false, " 1D+16"},
      {1e-305, false, " 1D-305"},  // the double lies below 10^-305 by less than a half digit
      {1e-7, false, " .0000001"},  // the same, within the fixed form
      {9999999.5, true, " 1E+07"},
      {Widened(99999.99609375f), true, " 100000"},
      {Widened(99999.9921875f), true, " 99999.99"},
      {Widened(std::nextafter(1.0f, 0.0f)), true, " .9999999"},
      {std::numeric_limits<double>::denorm_min(), false, " 4.940656458412465D-324"},
      {-std::numeric_limits<double>::denorm_min(), true, "-4.940656E-324"},
      {DBL_MIN, false, " 2.225073858507201D-308"},
      {DBL_MAX, false, " 1.797693134862316D+308"},
      {-DBL_MAX, true, "-1.797693E+308"},
      {Widened(FLT_MAX), true, " 3.402823E+38"},
      {Widened(FLT_MAX), false, " 3.402823466385289D+38"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(Hex(c.value) + (c.single ? " single" : " double"));
    EXPECT_EQ(NumberText(c.value, PrecisionOf(c.single)), c.text);
    EXPECT_EQ(ReferenceNumberText(c.value, c.single), c.text);
  }
}

// Doubles whose exact expansion has exactly 17 significant digits ending in 5: m / 2^k with
// m odd and m * 5^k of 17 digits. The half must round away from zero in both signs.
TEST(NumberText, ExactTiesAtTheSeventeenthDigit) {
  std::mt19937_64 random(17);
  std::vector<double> ties;
  for (int k = 1; k <= 24; ++k) {
    double five = 1;
    for (int j = 0; j < k; ++j) five *= 5;  // exact up to 5^22; bounds only need to be close
    const double low = std::max(1.0, std::ceil(1e16 / five));
    const double high = std::min(9007199254740991.0, std::floor(99999999999999999.0 / five));
    if (low > high) continue;
    std::uniform_int_distribution<std::uint64_t> pick(static_cast<std::uint64_t>(low),
                                                      static_cast<std::uint64_t>(high));
    for (int i = 0; i < 400; ++i) {
      const std::uint64_t m = pick(random) | 1;
      const double v = std::ldexp(static_cast<double>(m), -k);
      const heliovel_test::ExactDecimal d = ExactDecimalOf(v);
      if (d.digits.size() != 17 || d.digits.back() != '5') continue;  // a bound just missed
      ties.push_back(v);
      ties.push_back(-v);
    }
  }
  ASSERT_FALSE(ties.empty());
  ExpectAgreesInBothPrecisions(ties);
}

// Every power of ten a double can come near, three doubles either side, and the doubles
// around the limits of the fixed form, including those that round up to a new power.
TEST(NumberText, PowersOfTenAndTheirNeighbours) {
  std::vector<double> values;
  for (int k = -324; k <= 308; ++k) {
    const std::string text = "1e" + std::to_string(k);
    double p = 0;
    std::from_chars(text.data(), text.data() + text.size(), p);
    double down = p, up = p;
    values.push_back(p);
    for (int s = 0; s < 3; ++s) {
      down = std::nextafter(down, 0.0);
      up = std::nextafter(up, HUGE_VAL);
      values.push_back(down);
      values.push_back(up);
    }
    // 9.5, 9.95, 9.995, ... times the power: carries into the next power in either precision.
    double nines = 9.5;
    for (int digits = 1; digits <= 17; ++digits) {
      values.push_back(nines * p);
      nines = 9 + nines / 10;
    }
  }
  for (double v : std::vector<double>(values)) values.push_back(-v);
  ExpectAgreesInBothPrecisions(values);
}

TEST(NumberText, RandomBitPatterns) {
  std::mt19937_64 random(20261222);
  std::vector<double> values;
  for (int i = 0; i < 150000; ++i) values.push_back(FromBits(random()));
  // Subnormals: the exponent field zero.
  for (int i = 0; i < 20000; ++i) values.push_back(FromBits(random() & 0x800fffffffffffffull));
  ExpectAgreesInBothPrecisions(values);
}

// Short decimals as typed or as literals: few digits, so many sit near a rounding edge.
TEST(NumberText, RandomDecimals) {
  std::mt19937_64 random(1997);
  std::uniform_int_distribution<int> digitCount(1, 18), digit(0, 9), exponent(-330, 310);
  std::vector<double> values;
  while (values.size() < 100000) {
    std::string text = random() & 1 ? "-" : "";
    const int n = digitCount(random);
    for (int i = 0; i < n; ++i) text.push_back(static_cast<char>('0' + digit(random)));
    text += "e" + std::to_string(exponent(random));
    double v = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    if (result.ec == std::errc()) values.push_back(v);
  }
  ExpectAgreesInBothPrecisions(values);
}

// Whole numbers of every length up to 17 digits, and the same plus a half or a quarter:
// the whole-number path and its limits at 10^7 (single) and 10^15 (double).
TEST(NumberText, RandomWholeNumbers) {
  std::mt19937_64 random(1995);
  std::uniform_int_distribution<int> digitCount(1, 17);
  std::vector<double> values;
  for (int i = 0; i < 60000; ++i) {
    std::uint64_t limit = 1;
    for (int d = digitCount(random); d > 0; --d) limit *= 10;
    const double whole = static_cast<double>(random() % limit);
    values.push_back(whole);
    values.push_back(whole + 0.5);
    values.push_back(whole + 0.25);
  }
  for (double edge : {1e7, 1e15, 4503599627370496.0}) {  // the last is 2^52
    for (int k = -3; k <= 3; ++k) values.push_back(edge + k);
  }
  for (double v : std::vector<double>(values)) values.push_back(-v);
  ExpectAgreesInBothPrecisions(values);
}

// Single-precision values widened to double, as the hardcopy prints them: random floats of
// every magnitude, and the rounded Earth-Sun distance floor(R * 10^6) / 10^6 held as a float.
TEST(NumberText, FloatWidenedValues) {
  std::mt19937_64 random(3168);
  std::vector<double> values;
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(Widened(f));
  }
  std::uniform_real_distribution<double> distance(0.983, 1.017);
  for (int i = 0; i < 50000; ++i) {
    const double r = distance(random);
    values.push_back(Widened(static_cast<float>(std::floor(r * 1000000) / 1000000)));
  }
  ExpectAgreesInBothPrecisions(values);
}

TEST(NumberText, AppendAddsToTheEndAndCountsWhatItAdded) {
  std::string out = "AU";
  EXPECT_EQ(heliovel::AppendNumberText(out, -0.05), 4u);
  EXPECT_EQ(heliovel::AppendNumberText(out, 1e7, Precision::kSingle), 6u);
  EXPECT_EQ(out, "AU-.05 1E+07");
}

}  // namespace
