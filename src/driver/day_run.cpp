#include "driver/day_run.h"

#include <string_view>

#include "almanac/day_run.h"
#include "doppler/hour_pass.h"
#include "textio/break_check.h"

namespace heliovel {
namespace {

// A number prompt that shows the current value first; an answer above 0 replaces it.
double AskWithDefault(Console& io, double current, std::string_view label) {
  io.screen().PrintNumber(current);
  io.screen().PrintText(label);
  const double answer = io.AskNumber("");
  return answer > 0 ? answer : current;
}

}  // namespace

void DateStep(Console& io, DayRunState& d) {
  Screen& out = io.screen();
  BreakCheck();
  out.EndLine();
  out.EndLine();
  out.EndLine();
  out.PrintText("Enter Starting Date For Doppler Analysis:");
  out.EndLine();
  d.currentDay = d.startDay + 1;
  if (NextDayAsksDate(d)) {
    out.EndLine();
    out.PrintText("NOTE: Day automatically updates (Please watch for last day of Month)");
    out.EndLine();
    d.currentDay = AskWithDefault(io, d.currentDay, "  DAY");
    for (;;) {
      d.currentMonth = AskWithDefault(io, d.currentMonth, "  MONTH (#)");
      // A month has a name only from 1 to 12: anything else is asked again.
      if (d.currentMonth >= 1 && d.currentMonth <= 12) break;
      out.PrintText("INVALID DATE");
      out.EndLine();
    }
    d.currentYear = AskWithDefault(io, d.currentYear, "  YEAR (EXAMP:1995)");
  }
  StartDayRun(d);
}

void HourPass(Console& io, HourPassState& s, ReportPart last) {
  // Everything is computed first, by the same steps the printouts run; then the block is
  // printed in its order.
  BreakCheck();
  const HourFigures f = ComputeHourPass(s);
  PrintHourReport(io, s, f, last);
}

void DayRun(Console& io, HourPassState& s) {
  for (int k = 1; k <= 24; ++k) {
    BeginHourPass(s.dayRun, k);
    HourPass(io, s);
  }
}

}  // namespace heliovel
