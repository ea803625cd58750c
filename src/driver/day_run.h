#pragma once
// The interactive day run: its date step, then its 24 hour passes, each computed and printed
// in turn on the program's one thread.
#include "doppler/hour_pass_state.h"
#include "driver/hour_report.h"
#include "textio/console.h"

namespace heliovel {

// DateStep: begins a day run: the next day, and the date prompts on io at the first run and
// whenever the new day is 28 or more; then StartDayRun.
void DateStep(Console& io, DayRunState& d);
// HourPass: the pass set by BeginHourPass: ComputeHourPass, then its report up to `last`.
void HourPass(Console& io, HourPassState& s, ReportPart last = ReportPart::kVelocity);
// DayRun: the 24 hour passes of a day run, after its date step.
void DayRun(Console& io, HourPassState& s);

}  // namespace heliovel
