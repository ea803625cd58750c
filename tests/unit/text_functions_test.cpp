// The small text functions of the reports: substrings, one-character texts and the system
// date.
#include "textio/text_functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(TextFunctions, LeftAndMid) {
  EXPECT_EQ(heliovel::LeftText("ABCDE", 0), "");
  EXPECT_EQ(heliovel::LeftText("ABCDE", 3), "ABC");
  EXPECT_EQ(heliovel::LeftText("ABCDE", 5), "ABCDE");
  EXPECT_EQ(heliovel::LeftText("ABCDE", 9), "ABCDE");
  // The leading blank counts as a character, so five characters are the blank, the point and three
  // decimals.
  EXPECT_EQ(heliovel::LeftText(" .9833001", 5), " .983");
  EXPECT_EQ(heliovel::MidText("ABCDE", 1, 2), "AB");
  // Positions count from 1, so 4 is the D; a length of 10 is cut to the two characters left.
  EXPECT_EQ(heliovel::MidText("ABCDE", 4, 10), "DE");
  EXPECT_EQ(heliovel::MidText("ABCDE", 5, 1), "E");
  EXPECT_EQ(heliovel::MidText("ABCDE", 6, 1), "");
  EXPECT_EQ(heliovel::MidText("ABCDE", 2, 0), "");
  EXPECT_EQ(heliovel::MidText("", 1, 1), "");
  // A start past the end gives empty text, but a start below 1 or a negative length throws.
  EXPECT_THROW(heliovel::MidText("ABCDE", 0, 1), std::logic_error);
  EXPECT_THROW(heliovel::MidText("ABCDE", 1, -1), std::logic_error);
}

TEST(TextFunctions, CharText) {
  EXPECT_EQ(heliovel::CharText(12), "\f");
  EXPECT_EQ(heliovel::CharText(65), "A");
  // The length is given explicitly because a bare "\0" literal would compare as empty text, not as
  // one zero character.
  EXPECT_EQ(heliovel::CharText(0), std::string(1, '\0'));
  EXPECT_EQ(heliovel::CharText(255), "\xff");
}

TEST(TextFunctions, SystemDateFromTheEnvironment) {
  const char* old = std::getenv("SOURCE_DATE_EPOCH");
  // Copied into a string because the setenv calls below may invalidate the pointer from getenv.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  const struct {
    const char* epoch;
    const char* date;
  } cases[] = {
      {"1797940800", "12-22-2026"},
      {"865555199", "06-05-1997"},  // the last second of the day in UTC
      {"0", "01-01-1970"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.epoch);
    setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
    EXPECT_EQ(heliovel::SystemDateText(), c.date);
  }
  // Without a usable value it is today's date, still as MM-DD-YYYY.
  setenv("SOURCE_DATE_EPOCH", "soon", 1);
  const std::string today = heliovel::SystemDateText();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[2], '-');
  EXPECT_EQ(today[5], '-');
  // Only plain digits up to the end of year 9999 are accepted: signs, blanks, points and exponents
  // are refused, while eleven zeros still read as 0.
  const struct {
    const char* epoch;
    const char* date;  // nullptr: refused, today's date
  } edges[] = {
      {"253402300799", "12-31-9999"},  // the last second with a four-digit year
      {"253402300800", nullptr},
      {"99999999999999", nullptr},  // the year 3170843 once came out of this
      {"99999999999999999999999", nullptr},
      {"-1", nullptr},
      {"+5", nullptr},
      {" 5", nullptr},
      {"5 ", nullptr},
      {"1e9", nullptr},
      {"12.5", nullptr},
      {"0x10", nullptr},
      {"00000000000", "01-01-1970"},
  };
  for (const auto& c : edges) {
    SCOPED_TRACE(c.epoch);
    // Checks the parser directly, apart from the fallback to today's date that SystemDateText
    // adds.
    EXPECT_EQ(heliovel::ParseSourceDateEpoch(c.epoch).has_value(), c.date != nullptr);
    setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
    const std::string date = heliovel::SystemDateText();
    EXPECT_EQ(date, c.date != nullptr ? c.date : today);
  }
  // A variable that was absent is removed again, not left empty, so later tests see the
  // environment as it was.
  if (saved) {
    setenv("SOURCE_DATE_EPOCH", saved->c_str(), 1);
  } else {
    unsetenv("SOURCE_DATE_EPOCH");
  }
}

TEST(TextFunctions, DateTextKeepsLeadingZeros) {
  std::tm date{};
  // tm_year counts from 1900 (97 here) and tm_mon from 0, so month 5 prints as 06, while tm_mday 5
  // prints as 05.
  date.tm_year = 1997 - 1900;
  date.tm_mon = 5;
  date.tm_mday = 5;
  EXPECT_EQ(heliovel::DateText(date), "06-05-1997");
}

}  // namespace
