#pragma once
// The program's spine: start-up pages, the date step and the endless loop of hour passes.
#include "driver/program_state.h"

namespace heliovel {

// IntroPages: the three start-up pages and the hardcopy question ("y" is kept as "Y").
void IntroPages(ProgramState& s);
// DateStep: begins a day run: the next day, and the date prompts at the first run and
// whenever the new day is 28 or more.
void DateStep(ProgramState& s);
// HourPass: the almanac block and the hourly Earth-Sun section of one hour pass.
void HourPass(ProgramState& s);
// DayRun: the 24 hour passes of a day run, after its date step.
void DayRun(ProgramState& s);

// RunInteractive: the whole interactive program on a console; returns the exit status when
// the break key, the end of input, a printer failure or a lost screen ends it.
int RunInteractive(Console& console);

}  // namespace heliovel
