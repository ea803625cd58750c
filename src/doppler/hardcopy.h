#pragma once
// The printed table: one row per hour pass, pages of a seven-line header and 48 rows, and the
// cut rules of its figures, which the printouts' text form follows too.
#include <string>
#include <string_view>

#include "doppler/hour_pass_state.h"
#include "textio/device.h"

namespace heliovel {

// The text after the date on the header's second line.
inline constexpr std::string_view kHardcopyCredit = "";

// The rows of a page; the form feed line follows the last.
inline constexpr int kHardcopyRowsPerPage = 48;

// HardcopyDay: a day value (days) cut down to thousandths.
double HardcopyDay(double day);
// HardcopyDistance: a distance (AU) cut down to millionths, then to single precision (printed
// with Precision::kSingle).
double HardcopyDistance(double au);
// HardcopyDeclinationText: the number text of a declination (degrees) cut to its first five
// characters.
std::string HardcopyDeclinationText(double deg);
// HardcopyVelocity: a velocity (km/h) cut down to a whole number.
double HardcopyVelocity(double kmh);
// HardcopyFormFeed: the text of the line that ends a page, the form feed character.
std::string HardcopyFormFeed();

// printHardcopyRow: reads s.dayRun's date and hour, s.almanac's sunDistance (AU) and
// sunDeclinationDegrees, s.doppler's velocities (km/h) and s.site for the header; counts the
// row in s.hardcopy. Prints the header on the first row of a page, the pass's row, and the
// form feed line after row 48, and flushes. Printer failures carry "printHardcopyRow" as
// their place.
void printHardcopyRow(Printer& out, HourPassState& s);

}  // namespace heliovel
