/*
 * Prints one hour's report part by part, with a break check before each, and can stop early after
 * a chosen part.
 */
#include "driver/hour_report.h"

#include "almanac/calendar.h"
#include "almanac/moon.h"
#include "almanac/sun.h"
#include "almanac/sun_events.h"
#include "doppler/hardcopy.h"

namespace heliovel {

void PrintHourReport(Console& io, HourPassState& s, const HourFigures& f, ReportPart last) {
  Screen& out = io.screen();
  BreakCheck();
  PrintDateHeader(out, s.almanac, s.dayRun);
  if (last == ReportPart::kDateHeader) return;
  BreakCheck();
  PrintSunPositionLine(out, s.almanac);
  if (last == ReportPart::kSunPosition) return;
  BreakCheck();
  PrintSunEvents(out, ComputeSunEvents(s.almanac));
  if (last == ReportPart::kSunEvents) return;
  BreakCheck();
  PrintMoonBlock(out, ComputeMoonBlock(s.almanac));
  if (last == ReportPart::kMoon) return;
  BreakCheck();
  PrintHourlyVelocity(out, s, f.hourly);
  PrintDopplerAnswer(out, s.doppler);
  // Reached only when the report was not stopped early; the match is exact, so it relies on
  // IntroPages having turned "y" into "Y".
  if (s.hardcopy.answer == "Y") printHardcopyRow(io.printer(), s);
}

}  // namespace heliovel
