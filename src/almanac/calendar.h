#pragma once
// Calendar, day counting and the time zone of the hour pass.
#include <string>

#include "driver/program_state.h"

namespace heliovel {

// JulianDayOfDate: days since 0h of 11 June 1989 (Julian day 2447689.5 is -0.5 here) for day
// (with fraction) and month of driver.currentYear; sets almanac.julianDay to it + 2447689.
double JulianDayOfDate(ProgramState& s, double day, double month);

// MonthName: the 3 letters of a month 1..12 ("JAN"); fewer or none past the table's end.
std::string MonthName(double month);
// WeekdayName: the 9 characters of a weekday 0..6 (0 "SUNDAY   ").
std::string WeekdayName(double index);

// CalendarCompute: everything CalendarSetup computes (site angles to radians, zone meridian
// with daylight saving, Julian day, day of year, weekday, dayNumber), without printing.
void CalendarCompute(ProgramState& s);
// PrintDateHeader: the date header lines that open each almanac block.
void PrintDateHeader(ProgramState& s);
// CalendarSetup: CalendarCompute and the date header; exactly once per pass.
void CalendarSetup(ProgramState& s);

}  // namespace heliovel
