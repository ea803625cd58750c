#pragma once
// The printed table: one row per hour pass, pages of a seven-line header and 48 rows.
#include <string_view>

#include "driver/program_state.h"

namespace heliovel {

// The text after the date on the header's second line.
inline constexpr std::string_view kHardcopyCredit = "";

// printHardcopyRow: the header on the first row of a page, the pass's row, and the form
// feed line after row 48. Printer failures carry "printHardcopyRow" as their place.
void printHardcopyRow(ProgramState& s);

}  // namespace heliovel
