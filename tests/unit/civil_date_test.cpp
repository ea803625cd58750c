// The printouts' calendar dates: ISO dates of the calendar only, day steps across months,
// years and leap days, the fixed digits of their texts, the days of the whole window range
// against the era arithmetic, and the floor division that puts an instant in its day or hour.
#include "figures/civil_date.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/request.h"

namespace heliovel {
namespace {

TEST(PrintoutDates, IsoDatesOfTheCalendarOnly) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"1995-01-04", true},  {"2000-02-29", true},  {"1996-02-29", true},  {"0001-01-01", true},
      {"9999-12-31", true},  {"1900-02-29", false}, {"1995-02-29", false}, {"1995-04-31", false},
      {"1995-13-01", false}, {"1995-00-10", false}, {"1995-01-00", false}, {"0000-01-01", false},
      {"95-01-04", false},   {"1995-1-4", false},   {"1995/01/04", false}, {"1995-01-04x", false},
      {"", false},           {"+995-01-04", false}, {"1995-01-4 ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIsoDate(c.text).has_value(), c.valid) << c.text;
  EXPECT_EQ(*ParseIsoDate("1995-01-04"), (CivilDate{1995, 1, 4}));
}

TEST(PrintoutDates, DayStepsAcrossMonthsYearsAndLeapDays) {
  struct Case {
    CivilDate from;
    long long days;
    CivilDate to;
  };
  const Case cases[] = {
      {{1995, 1, 1}, -1, {1994, 12, 31}}, {{1995, 2, 28}, 1, {1995, 3, 1}},  {{1996, 2, 28}, 1, {1996, 2, 29}},
      {{2000, 3, 1}, -1, {2000, 2, 29}},  {{1900, 3, 1}, -1, {1900, 2, 28}}, {{1995, 1, 4}, -10, {1994, 12, 25}},
      {{1970, 1, 1}, 0, {1970, 1, 1}},    {{1, 1, 1}, -1, {0, 12, 31}},      {{1995, 1, 4}, 365, {1996, 1, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddDays(c.from, c.days), c.to) << IsoDateText(c.from) << " + " << c.days;
  }
  // Every day from 1899 to 2101 follows its predecessor as the month lengths say.
  CivilDate d{1899, 1, 1};
  for (long long n = DaysSinceEpoch(d); d.year < 2101; ++n) {
    const CivilDate next = AddDays(d, 1);
    ASSERT_EQ(DaysSinceEpoch(next), n + 1);
    if (d.day < DaysInMonth(d.year, d.month)) {
      ASSERT_EQ(next, (CivilDate{d.year, d.month, d.day + 1}));
    } else if (d.month < 12) {
      ASSERT_EQ(next, (CivilDate{d.year, d.month + 1, 1}));
    } else {
      ASSERT_EQ(next, (CivilDate{d.year + 1, 1, 1}));
    }
    d = next;
  }
  EXPECT_EQ(ProgramDateText({1995, 1, 4}), "JAN 4 1995");
  EXPECT_EQ(IsoDateText({995, 7, 4}), "0995-07-04");
}

TEST(PrintoutDates, FixedDigitsAsPrintfWritesThem) {
  struct Case {
    int value;
    int width;
    const char* text;
  };
  const Case cases[] = {{0, 2, "00"},   {7, 2, "07"},    {23, 2, "23"},   {1995, 4, "1995"},
                        {1, 4, "0001"}, {123, 2, "123"}, {-1, 4, "-001"}, {10000, 4, "10000"}};
  for (const Case& c : cases) {
    std::string text = "x";
    AppendFixedDigits(text, c.value, c.width);
    EXPECT_EQ(text, std::string("x") + c.text) << c.value << " in " << c.width;
  }
}

// The reckoning the dates had before the calendar types of std::chrono: days from 1970 in
// 400-year eras of 146097 days, the year taken to begin on 1 March.
long long EraDaysSinceEpoch(const CivilDate& date) {
  const long long y = static_cast<long long>(date.year) - (date.month <= 2 ? 1 : 0);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yearOfEra = y - era * 400;
  const long long m = date.month;
  const long long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear - 719468;
}

CivilDate EraFromDaysSinceEpoch(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), static_cast<int>(month),
          static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1)};
}

// Every date of the years 0001 to 9999, and the farthest a window's --before and --after
// reach from them, are the same days as the era arithmetic gives.
TEST(PrintoutDates, CalendarTypesGiveTheEraArithmeticsDates) {
  for (int year = 1; year <= 9999; ++year) {
    ASSERT_EQ(IsLeapYear(year), (year % 4 == 0 && year % 100 != 0) || year % 400 == 0) << year;
  }
  const long long first = EraDaysSinceEpoch(kFirstWindowDate);
  const long long last = EraDaysSinceEpoch(kLastWindowDate);
  CivilDate d = kFirstWindowDate;
  for (long long n = first; n <= last; ++n) {
    ASSERT_EQ(d, EraFromDaysSinceEpoch(n)) << n;
    ASSERT_EQ(DaysSinceEpoch(d), n) << IsoDateText(d);
    ASSERT_EQ(FromDaysSinceEpoch(n), d) << n;
    ASSERT_LE(d.day, DaysInMonth(d.year, d.month));
    const CivilDate next = AddDays(d, 1);
    ASSERT_EQ(next, EraFromDaysSinceEpoch(n + 1)) << IsoDateText(d);
    if (next.month != d.month) {
      ASSERT_EQ(d.day, DaysInMonth(d.year, d.month)) << IsoDateText(d);
    }
    d = next;
  }
  for (const CivilDate& from : {kFirstWindowDate, CivilDate{1995, 1, 4}, kLastWindowDate}) {
    for (const long long n : {-3652425LL, -146097LL, 146097LL, 3652425LL}) {
      EXPECT_EQ(AddDays(from, n), EraFromDaysSinceEpoch(EraDaysSinceEpoch(from) + n))
          << IsoDateText(from) << " + " << n;
    }
  }
}

// Rounded towards minus infinity on both sides of 0 and of an exact multiple, with either sign
// of divisor.
TEST(PrintoutDates, FloorDivRoundsTowardsMinusInfinity) {
  struct Case {
    long long a, b, floor;
  } const cases[] = {
      {0, 86400, 0},       {86399, 86400, 0}, {86400, 86400, 1}, {-1, 86400, -1}, {-86400, 86400, -1},
      {-86401, 86400, -2}, {7, -2, -4},       {-7, -2, 3},       {-8, -2, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(FloorDiv(c.a, c.b), c.floor) << c.a << " / " << c.b;
}

}  // namespace
}  // namespace heliovel
