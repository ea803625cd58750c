/*
 * Converts civil dates to day counts from 1970-01-01 and back, and reads and writes their texts.
 * AddDays goes through the day count, so month ends and leap days need no cases of their own.
 */
#include "printouts/civil_date.h"

#include <cstdio>

#include "almanac/calendar.h"

namespace heliovel {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // month must be 1 to 12, since it indexes the table unchecked.
  return kDays[month - 1];
}

// The civil-from-days and days-from-civil reckoning in 400-year eras (146097 days each),
// with the year taken to begin on 1 March so that the leap day comes last.
long long DaysSinceEpoch(const CivilDate& date) {
  const long long y = static_cast<long long>(date.year) - (date.month <= 2 ? 1 : 0);
  // Subtracting 399 makes the division round down for negative years: y = -1 gives era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yearOfEra = y - era * 400;
  const long long m = date.month;
  // Months count from March as 0, and the fraction yields the days before each: April gives (153 +
  // 2) / 5 = 31.
  const long long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + date.day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the number of days from 1 March of year 0 to 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate FromDaysSinceEpoch(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  // The corrections take out the leap days before dividing by 365. The era's last day, 146096,
  // gives (146096 - 100 + 4 - 1) / 365 = 399, still inside the era.
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long mp = (5 * dayOfYear + 2) / 153;
  const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close the March-based year, so they belong to the next civil one.
  const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

CivilDate AddDays(const CivilDate& date, long long n) { return FromDaysSinceEpoch(DaysSinceEpoch(date) + n); }

std::optional<CivilDate> ParseIsoDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      // The -1 for a character that is no digit fails the "< 1" tests below.
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const CivilDate d{number(0, 4), number(5, 2), number(8, 2)};
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
  // Runs only once the month is known to be 1 to 12, as DaysInMonth needs.
  if (d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
  return d;
}

std::string IsoDateText(const CivilDate& date) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buf;
}

std::string ProgramDateText(const CivilDate& date) {
  return MonthName(date.month) + " " + std::to_string(date.day) + " " + std::to_string(date.year);
}

}  // namespace heliovel
