// The answer rules: one typed line read as a number or as a text.
#include "textio/answer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using heliovel::AnswerStatus;
using heliovel::ParseNumberAnswer;
using heliovel::ParseTextAnswer;

// Short names so that the case tables below stay readable as columns.
constexpr AnswerStatus kReadable = AnswerStatus::kReadable;
constexpr AnswerStatus kUnreadable = AnswerStatus::kUnreadable;
constexpr AnswerStatus kOverflow = AnswerStatus::kOverflow;

// Lets a mismatch print as words instead of enum numbers. The switch has no default; a value
// outside the enum falls through to "?".
const char* StatusName(AnswerStatus s) {
  switch (s) {
    case AnswerStatus::kReadable:
      return "readable";
    case AnswerStatus::kUnreadable:
      return "unreadable";
    case AnswerStatus::kOverflow:
      return "overflow";
  }
  return "?";
}

// A line for a trace message, with control and non-ASCII bytes shown as \xNN.
std::string Shown(const std::string& line) {
  std::string s;
  // Cuts the line at 60 bytes, since some cases are a megabyte long. The unsigned type matters: as
  // a negative char, a byte such as 0xc3 would give a bad index below, while here it gives 12 and
  // 3, shown as \xc3.
  for (unsigned char c : line.substr(0, 60)) {
    if (c >= 32 && c < 127) {
      s.push_back(static_cast<char>(c));
    } else {
      static const char* kHex = "0123456789abcdef";
      s += "\\x";
      s.push_back(kHex[c >> 4]);
      s.push_back(kHex[c & 15]);
    }
  }
  if (line.size() > 60) s += "... (" + std::to_string(line.size()) + " bytes)";
  return s;
}

struct NumberCase {
  // A std::string and not a C string, because some cases contain a zero byte that must count as
  // part of the line.
  std::string line;
  AnswerStatus status;
  double value;  // compared exactly, and only when readable
};

void CheckNumberCases(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("answer \"" + Shown(c.line) + "\"");
    const heliovel::NumberAnswer a = ParseNumberAnswer(c.line);
    EXPECT_STREQ(StatusName(a.status), StatusName(c.status));
    // A wrong status has already been reported above, and an unreadable or overflowing answer has
    // no value to compare. The comparison treats -0 and 0 as equal, so "-1E-400" says nothing
    // about the sign of its result.
    if (c.status == kReadable && a.status == kReadable) {
      EXPECT_EQ(a.value, c.value);
    }
  }
}

// Blanks and tabs are skipped in front, but only blanks behind. A line with nothing else in it is
// a readable zero, not an error.
TEST(NumberAnswer, ConsoleCasesAndBlanks) {
  CheckNumberCases({
      {"12", kReadable, 12},
      {"12   ", kReadable, 12},
      {"   12", kReadable, 12},
      {"\t12", kReadable, 12},
      {" \t \t12 ", kReadable, 12},
      {"", kReadable, 0},
      {"     ", kReadable, 0},
      {"\t", kReadable, 0},
      {"12abc", kUnreadable, 0},
      {"1,2", kUnreadable, 0},
      {"abc", kUnreadable, 0},
      {"1 2", kUnreadable, 0},
      {"12\t", kUnreadable, 0},  // only blanks may follow; a tab is not one
  });
}

// The exponent letter may be D or E in either case. Both the number and a started exponent need at
// least one digit, so "5." and ".5" pass while ".", ".E5" and "1E+" do not. A sign must touch what
// follows it.
TEST(NumberAnswer, Syntax) {
  CheckNumberCases({
      {"-5", kReadable, -5},         {"+5", kReadable, 5},           {"5.", kReadable, 5},
      {".5", kReadable, 0.5},        {"-.5", kReadable, -0.5},       {"007", kReadable, 7},
      {"46.25", kReadable, 46.25},   {"0.1", kReadable, 0.1},        {"1d3", kReadable, 1000},
      {"1D3", kReadable, 1000},      {"1e3", kReadable, 1000},       {"1E+3", kReadable, 1000},
      {"2.5E-3", kReadable, 2.5E-3}, {"-1.5d-2", kReadable, -0.015}, {"1E03", kReadable, 1000},
      {".", kUnreadable, 0},         {"-", kUnreadable, 0},          {"+", kUnreadable, 0},
      {"-.", kUnreadable, 0},        {"1E", kUnreadable, 0},         {"1E+", kUnreadable, 0},
      {"1d-", kUnreadable, 0},       {"E5", kUnreadable, 0},         {".E5", kUnreadable, 0},
      {"--1", kUnreadable, 0},       {"+-1", kUnreadable, 0},        {"1.2.3", kUnreadable, 0},
      {"1E2.5", kUnreadable, 0},     {"1E2E3", kUnreadable, 0},      {"0x10", kUnreadable, 0},
      {"inf", kUnreadable, 0},       {"nan", kUnreadable, 0},        {"1_000", kUnreadable, 0},
      {"- 5", kUnreadable, 0},
  });
}

// Only results too large for a double overflow; those too small read as zero. The exponent alone
// can't decide it: "0E99999" is zero, and 1.7976931348623157E308 still fits while 1.8E308 does
// not.
TEST(NumberAnswer, RangeOfADouble) {
  CheckNumberCases({
      {"1D+309", kOverflow, 0},
      {"-1D+309", kOverflow, 0},
      {"1.8E308", kOverflow, 0},
      {"1E99999999999999999999", kOverflow, 0},
      {"1.7976931348623157E308", kReadable, DBL_MAX},
      {"1E308", kReadable, 1E308},
      {"1E-400", kReadable, 0},
      {"-1E-400", kReadable, 0},
      {"0E99999", kReadable, 0},
      {"4.9E-324", kReadable, std::numeric_limits<double>::denorm_min()},
      {"2.2250738585072014D-308", kReadable, DBL_MIN},
      {"123456789012345678901234567890", kReadable, 0x1.8ee90ff6c373ep+96},
  });
}

// Length by itself is no error. With 1048576 zeros, leading ones leave "1" as 1, trailing ones
// make it overflow, and zeros after the point push the 1 down to nothing. The literals written in
// two parts keep the escapes apart: "\012" would be a newline, and "\x7f1" one overlong hex
// escape.
TEST(NumberAnswer, LongLinesAndStrayBytes) {
  const std::string mega(1 << 20, ' ');
  const std::string zeros(1 << 20, '0');
  CheckNumberCases({
      {mega + "5", kReadable, 5},
      {"5" + mega, kReadable, 5},
      {zeros + "1", kReadable, 1},
      {"1" + zeros, kOverflow, 0},
      {"." + zeros + "1", kReadable, 0},
      {"1." + zeros + "1", kReadable, 1},
      {std::string(1 << 20, '7'), kOverflow, 0},
      {mega + "x", kUnreadable, 0},
      {std::string("12\0", 3), kUnreadable, 0},
      {std::string("\0"
                   "12",
                   3),
       kUnreadable, 0},
      {std::string(1, '\0'), kUnreadable, 0},
      {"12\xc3", kUnreadable, 0},
      {"\xff\xfe", kUnreadable, 0},
      {"\xef\xbc\x91\xef\xbc\x92", kUnreadable, 0},  // full-width digits
      {"12\r", kUnreadable, 0},
      {"\x1b[A", kUnreadable, 0},
      {"\x7f"
       "1",
       kUnreadable, 0},
  });
}

struct TextCase {
  std::string line;
  AnswerStatus status;
  // Stored with its own length, so text after a zero byte is compared too.
  std::string text;  // compared only when readable
};

// Unquoted text loses blanks and tabs in front and blanks behind, and a comma makes it unreadable.
// A leading quote keeps commas and inner blanks; after the closing quote only blanks may follow.
// Without a closing quote the text runs to the end of the line, trailing blanks included.
TEST(TextAnswer, Table) {
  // A megabyte of text must come back whole, bare or quoted, and a comma at its very end must
  // still be noticed.
  const std::string mega(1 << 20, 'x');
  const TextCase cases[] = {
      {"Y", kReadable, "Y"},
      {"N", kReadable, "N"},
      {"", kReadable, ""},
      {"    ", kReadable, ""},
      {"  Y  ", kReadable, "Y"},
      {"\t Y", kReadable, "Y"},
      {"two words  ", kReadable, "two words"},
      {"12", kReadable, "12"},
      {"Yes, please", kUnreadable, ""},
      {",", kUnreadable, ""},
      {"Y,", kUnreadable, ""},
      {"\"Yes, please\"", kReadable, "Yes, please"},
      {" \t\"Yes, please\"   ", kReadable, "Yes, please"},
      {"\"  kept  \"", kReadable, "  kept  "},
      {"\"\"", kReadable, ""},
      {"\"", kReadable, ""},
      {"\"no closing quote  ", kReadable, "no closing quote  "},
      {"\"a\" b", kUnreadable, ""},
      {"\"a\",", kUnreadable, ""},
      {"\"a\"\"", kUnreadable, ""},
      {"\"a\"\t", kUnreadable, ""},
      {"a\"b\"", kReadable, "a\"b\""},  // a quote not at the start is an ordinary character
      {std::string("a\0b", 3), kReadable, std::string("a\0b", 3)},
      {"\xff\xfe caf\xc3", kReadable, "\xff\xfe caf\xc3"},
      {"\x07\x1b[2J", kReadable, "\x07\x1b[2J"},
      {mega, kReadable, mega},
      {mega + ",", kUnreadable, ""},
      {"\"" + mega + "\"", kReadable, mega},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE("answer \"" + Shown(c.line) + "\"");
    const heliovel::TextAnswer a = ParseTextAnswer(c.line);
    EXPECT_STREQ(StatusName(a.status), StatusName(c.status));
    // The expected text of a refused line is just a filler, so it is compared only when both sides
    // say readable.
    if (c.status == kReadable && a.status == kReadable) {
      EXPECT_EQ(a.text, c.text);
    }
  }
}

}  // namespace
