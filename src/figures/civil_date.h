#pragma once
// Calendar dates of the printout windows: the dates a user answers at the date step, reckoned
// with C++20's proleptic Gregorian calendar (std::chrono::year_month_day, sys_days).
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace heliovel {

// A Gregorian calendar date; month 1..12, day 1..month length.
struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const CivilDate&) const = default;
};

// IsLeapYear, DaysInMonth: the Gregorian rules (month 1..12).
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// DaysSinceEpoch: days from 1 January 1970 to date (negative before it); FromDaysSinceEpoch
// is its inverse. AddDays moves a date by n days (n may be negative). Dates of the years
// -32767 to 32767 (std::chrono::year's range), far beyond the windows' 0001 to 9999.
long long DaysSinceEpoch(const CivilDate& date);
CivilDate FromDaysSinceEpoch(long long days);
CivilDate AddDays(const CivilDate& date, long long n);

// FloorDiv: a / b rounded towards minus infinity (b != 0): the day or hour an instant of
// seconds from 1970 falls in, before 1970 too.
inline long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// ParseIsoDate: "YYYY-MM-DD" with four digits of year (0001 to 9999) and a real date of the
// calendar; nothing for anything else.
std::optional<CivilDate> ParseIsoDate(std::string_view text);

// IsoDateText: "1995-01-04". ProgramDateText: "JAN 4 1995", the month name of the reports.
std::string IsoDateText(const CivilDate& date);
std::string ProgramDateText(const CivilDate& date);

// AppendFixedDigits: value as width decimal digits, zero-filled, as printf's "%0*d" writes it
// (a value that does not fit, or a negative one, as printf writes it too). Cheaper than printf
// in the printouts' rows.
void AppendFixedDigits(std::string& out, int value, int width);

}  // namespace heliovel
