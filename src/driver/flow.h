#pragma once
// The program's spine: the start-up pages, the site, then day run after day run.
#include "doppler/hour_pass_state.h"
#include "textio/console.h"

namespace heliovel {

// IntroPages: the three start-up pages and the hardcopy question on io; writes h.answer ("y"
// is kept as "Y").
void IntroPages(Console& io, HardcopyState& h);

// RunInteractive: the whole interactive program on a console; returns the exit status when
// the break key, the end of input, a printer failure or a lost screen ends it.
int RunInteractive(Console& console);

}  // namespace heliovel
