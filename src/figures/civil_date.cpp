/*
 * Converts calendar dates to and from day numbers and text. Date arithmetic goes through the day
 * number, so month lengths and leap years are left to std::chrono. Parsing checks the shape, then
 * the digits, then the calendar, while the ISO writer builds its fields with the fixed-width digit
 * routine. No function keeps state between calls.
 */
#include "figures/civil_date.h"

#include <chrono>
#include <cstdio>

#include "almanac/calendar.h"

namespace heliovel {

namespace {

std::chrono::year_month_day Ymd(const CivilDate& date) {
  return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
         std::chrono::day{static_cast<unsigned>(date.day)};
}

}  // namespace

bool IsLeapYear(int year) { return std::chrono::year{year}.is_leap(); }

int DaysInMonth(int year, int month) {
  // The last day is resolved against the year: February gives 29 for 2000 but 28 for 1900.
  const std::chrono::year_month_day_last last{
      std::chrono::year{year}, std::chrono::month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

long long DaysSinceEpoch(const CivilDate& date) { return std::chrono::sys_days{Ymd(date)}.time_since_epoch().count(); }

CivilDate FromDaysSinceEpoch(long long days) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// 31 January 1970 is day 30; adding 1 gives 31, which converts back to 1 February.
CivilDate AddDays(const CivilDate& date, long long n) { return FromDaysSinceEpoch(DaysSinceEpoch(date) + n); }

std::optional<CivilDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      // -1 marks a non-digit, since a parsed number is never negative.
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const CivilDate d{number(0, 4), number(5, 2), number(8, 2)};
  // The sign tests come before Ymd, which casts month and day to unsigned. Month 0 or 30 February
  // fails in ok().
  if (d.year < 1 || d.month < 0 || d.day < 0 || !Ymd(d).ok()) return std::nullopt;
  return d;
}

void AppendFixedDigits(std::string& out, int value, int width) {
  // limit becomes 10 to the power width, so width must be at most 9 to fit an int.
  int limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  if (value < 0 || value >= limit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
    return;
  }
  char digits[10];
  // Filled from the right, as % 10 yields the last digit first: 7 at width 2 gives "07".
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(digits, static_cast<std::size_t>(width));
}

std::string IsoDateText(const CivilDate& date) {
  std::string text;
  text.reserve(10);
  AppendFixedDigits(text, date.year, 4);
  text += '-';
  AppendFixedDigits(text, date.month, 2);
  text += '-';
  AppendFixedDigits(text, date.day, 2);
  return text;
}

std::string ProgramDateText(const CivilDate& date) {
  return MonthName(date.month) + " " + std::to_string(date.day) + " " + std::to_string(date.year);
}

}  // namespace heliovel
