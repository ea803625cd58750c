#pragma once
// The program's spine: start-up pages, the date step and the endless loop of hour passes.
#include "doppler/program_state.h"
#include "driver/hour_report.h"
#include "textio/console.h"

namespace heliovel {

// IntroPages: the three start-up pages and the hardcopy question on io; writes
// d.hardcopyAnswer ("y" is kept as "Y").
void IntroPages(Console& io, DriverState& d);
// DateStep: begins a day run: the next day, and the date prompts on io at the first run and
// whenever the new day is 28 or more; then StartDayRun.
void DateStep(Console& io, DriverState& d);
// HourPass: the pass set by BeginHourPass: ComputeHourPass, then its report up to `last`.
void HourPass(Console& io, ProgramState& s, ReportPart last = ReportPart::kVelocity);
// DayRun: the 24 hour passes of a day run, after its date step.
void DayRun(Console& io, ProgramState& s);

// RunInteractive: the whole interactive program on a console; returns the exit status when
// the break key, the end of input, a printer failure or a lost screen ends it.
int RunInteractive(Console& console);

}  // namespace heliovel
