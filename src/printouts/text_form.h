#pragma once
// The text form of a printout for people: 80 columns, a block of columns per site, and its
// pages for the printer.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "doppler/hardcopy.h"
#include "printouts/printout.h"
#include "printouts/text_table.h"
#include "textio/device.h"

namespace heliovel {

struct TextLayout {
  std::string title;
  std::vector<std::string> siteLines;
  std::vector<std::string> notes;
  std::vector<TableBand> bands;  // as many blocks per band as fit in kTextWidth
  std::string summary;           // the matched hours, with two sites or more
};

// LayOutText: the lines of the text form.
TextLayout LayOutText(const Printout& p);

// TextForm: the text form for the screen, lines ended by "\n".
std::string TextForm(const Printout& p);

// PrintPages: the text form on the printer in pages of 48 rows (the hardcopy's page), each
// under a header naming the printout, the run date (MM-DD-YYYY) and the sites, each ended by
// the hardcopy's form feed line.
void PrintPages(Printer& printer, const Printout& p, std::string_view runDate);
inline constexpr std::size_t kRowsPerPage = kHardcopyRowsPerPage;

}  // namespace heliovel
