#include "almanac/calendar.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "textio/text_functions.h"

namespace heliovel {
namespace {

constexpr std::string_view kWeekdayNames =
    "SUNDAY   MONDAY   TUESDAY  WEDNESDAY"
    "THURSDAY FRIDAY   SATURDAY ";
constexpr std::string_view kMonthNames = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The Julian day of JulianDayOfDate's count 0.
constexpr double kJulianDayOfCountZero = 2447689;

// Daylight saving holds while the week's Sunday lies strictly between these days of the
// year, about the last Sunday of April to the last Sunday of October.
constexpr double kDaylightAfterDayOfYear = 113;
constexpr double kDaylightBeforeDayOfYear = 298;

double Sgn(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// CINT: the nearest whole number, halves to the even neighbour (the default rounding mode).
double Cint(double x) { return std::nearbyint(x); }

// The characters of a fixed table from a 1-based position; nothing for a position that
// can't be one (not finite or below 1).
std::string TableText(std::string_view table, double start, double length) {
  if (!(start >= 1)) return {};
  return MidText(table, start, length);
}

}  // namespace

double JulianDayOfDate(AlmanacValues& almanac, double year, double day, double month) {
  const double y = year;
  double n = (y - 1980) * 367;
  n = n - std::floor((std::floor((month + 9) / 12) + y) * 7 / 4);
  const double sign = Sgn(month - 9);
  const double a = std::fabs(month - 9);
  const double c = std::floor((std::floor(a / 7) * sign + y) / 100);
  n = n - std::floor((c + 1) * 3 / 4);
  n = std::floor(275 * month / 9) + n + (day - 0.5);
  almanac.julianDay = n + kJulianDayOfCountZero;
  return n;
}

std::string MonthName(double month) { return TableText(kMonthNames, Cint((month - 1) * 3 + 1), 3); }

std::string WeekdayName(double index) { return TableText(kWeekdayNames, Cint(9 * index + 1), 9); }

void CalendarCompute(AlmanacValues& a, const DayRunState& d) {
  a.degToRad = a.pi / 180;
  a.twoPi = 2 * a.pi;
  a.zoneMeridian = std::floor(a.longitude / 15 + 0.5) * 15;
  a.longitude = a.longitude * a.degToRad;
  a.latitude = a.latitude * a.degToRad;
  a.zoneMeridian = a.zoneMeridian * a.degToRad;
  a.longitudeNoonOffset = a.longitude / a.twoPi + 0.5;
  // The year's 1 January is the same day for every pass of the year; the day's own count
  // below leaves julianDay as the uncached call would.
  const std::uint64_t yearBits = std::bit_cast<std::uint64_t>(d.currentYear);
  if (!a.januaryFirst.valid || a.januaryFirst.yearBits != yearBits) {
    a.januaryFirst = {true, yearBits, JulianDayOfDate(a, d.currentYear, 1, 1)};
  }
  const double januaryFirstOffset = a.januaryFirst.offset;
  const double julianDayOffset = JulianDayOfDate(a, d.currentYear, d.currentDay, d.currentMonth);
  a.dayOfYear = julianDayOffset - januaryFirstOffset + 1;
  const double q = std::floor(julianDayOffset + 1) / 7;
  a.weekdayIndex = std::floor((q - std::floor(q)) * 7 + 0.5);
  a.dayNumber = julianDayOffset + 3449.5 + a.longitudeNoonOffset;
  const double clockDrift = double(2.2e-08f) * a.dayNumber + double(0.00059f);
  a.dayNumber = a.dayNumber + clockDrift;
  // Daylight saving: the week's Sunday (with the pass's hour fraction) inside the window.
  const double sundayDayOfYear = a.dayOfYear - a.weekdayIndex;
  const double daylightZoneMeridian = a.zoneMeridian - 15 * a.degToRad;
  if (sundayDayOfYear > kDaylightAfterDayOfYear && sundayDayOfYear < kDaylightBeforeDayOfYear) {
    a.zoneMeridian = daylightZoneMeridian;
  }
}

void PrintDateHeader(Screen& out, const AlmanacValues& a, const DayRunState& d) {
  for (int i = 0; i < 4; ++i) out.EndLine();
  out.PrintNumber(d.currentDay);
  out.PrintText(MonthName(d.currentMonth));
  out.PrintNumber(d.currentYear);
  out.EndLine();
  out.PrintText("DAY OF YEAR");
  out.PrintNumber(a.dayOfYear);
  out.PrintText(" JULIAN DAY");
  out.PrintNumber(std::floor(a.julianDay + 1));
  out.EndLine();
  out.EndLine();
  out.PrintTab(19);
  out.PrintText("SUN");
  out.EndLine();
}

}  // namespace heliovel
