#pragma once
// Calendar, day counting and the time zone of the hour pass.
#include <string>

#include "almanac/almanac_values.h"
#include "almanac/day_run.h"
#include "textio/device.h"

namespace heliovel {

// JulianDayOfDate: days since 0h of 11 June 1989 (Julian day 2447689.5 is -0.5 here) for day
// (with fraction) and month (1..12) of year. Writes a.julianDay, that count + 2447689 (days).
double JulianDayOfDate(AlmanacValues& a, double year, double day, double month);

// MonthName: the 3 letters of a month 1..12 ("JAN"); fewer or none past the table's end.
std::string MonthName(double month);
// WeekdayName: the 9 characters of a weekday 0..6 (0 "SUNDAY   ").
std::string WeekdayName(double index);

// CalendarCompute: reads the pass's date in d and a's pi and working site (degrees, west
// positive, from SunPassSetup); writes degToRad, twoPi, the site in radians, zoneMeridian
// (radians west, with the daylight-saving shift), longitudeNoonOffset, julianDay, dayOfYear,
// weekdayIndex and dayNumber (days).
void CalendarCompute(AlmanacValues& a, const DayRunState& d);
// PrintDateHeader: the date header lines that open each almanac block, from d's date and a's
// dayOfYear and julianDay.
void PrintDateHeader(Screen& out, const AlmanacValues& a, const DayRunState& d);

}  // namespace heliovel
