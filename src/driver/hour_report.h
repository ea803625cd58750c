#pragma once
// The printed half of the hour pass: the almanac block and the hourly Earth-Sun section, from
// the figures the computing half left, and the hardcopy row.
#include "doppler/hour_pass.h"
#include "textio/console.h"

namespace heliovel {

// The parts of the report, in the order they are printed.
enum class ReportPart { kDateHeader, kSunPosition, kSunEvents, kMoon, kVelocity };

// PrintHourReport: the parts up to and including `last` on io's screen, each after a break
// check: the date header, the Sun's line, the Sun events, the Moon block (which positions the
// Moon in s.almanac), the hourly section of f and the answer; with the whole report and the
// hardcopy answer "Y", the row on io's printer. The program prints every part; tests stop at
// a part to look at the state there.
void PrintHourReport(Console& io, HourPassState& s, const HourFigures& f, ReportPart last = ReportPart::kVelocity);

}  // namespace heliovel
