#include "driver/hour_report.h"

#include "almanac/calendar.h"
#include "almanac/sun.h"
#include "doppler/hardcopy.h"

namespace heliovel {
namespace {

// The report's parts in order, each after a break check; the Sun events and the Moon block
// come from sunTimes() and moon() at their turn.
template <class SunTimes, class Moon>
void PrintParts(Console& io, ProgramState& s, const HourFigures& f, ReportPart last, SunTimes sunTimes, Moon moon) {
  Screen& out = io.screen();
  BreakCheck();
  PrintDateHeader(out, s.almanac, s.driver);
  if (last == ReportPart::kDateHeader) return;
  BreakCheck();
  PrintSunPositionLine(out, s.almanac);
  if (last == ReportPart::kSunPosition) return;
  BreakCheck();
  PrintSunEvents(out, sunTimes());
  if (last == ReportPart::kSunEvents) return;
  BreakCheck();
  PrintMoonBlock(out, moon());
  if (last == ReportPart::kMoon) return;
  BreakCheck();
  PrintHourlyVelocity(out, s, f.hourly);
  PrintDopplerAnswer(out, s.doppler);
  if (s.driver.hardcopyAnswer == "Y") printHardcopyRow(io.printer(), s);
}

}  // namespace

void PrintHourReport(Console& io, ProgramState& s, const HourFigures& f, ReportPart last) {
  PrintParts(
      io, s, f, last, [&] { return ComputeSunEvents(s.almanac); }, [&] { return ComputeMoonBlock(s.almanac); });
}

void PrintComputedReport(Console& io, ProgramState& s, const ComputedPass& p) {
  PrintParts(
      io, s, p.figures, ReportPart::kVelocity, [&] { return p.sunTimes; }, [&] { return p.moon; });
}

}  // namespace heliovel
