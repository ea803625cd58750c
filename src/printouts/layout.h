#pragma once
// The printout laid out for people and for scripts: the text form (80 columns, a block of
// columns per site), its pages for the printer, and the CSV.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printouts/request.h"
#include "printouts/window.h"
#include "textio/device.h"

namespace heliovel {

// A computed printout: its kind, its figures and the apsis it was centred on (--around).
struct Printout {
  PrintoutKind kind = PrintoutKind::kScan;
  WindowFigures figures;
  std::optional<ApsisPass> centre;
};

// The widest line the text form writes: one less than the 80 columns, because the printer
// ends a line of its own after the 80th character.
inline constexpr std::size_t kTextWidth = 79;

// A table of one or more site blocks side by side, with its heading lines and rows.
struct TableBand {
  std::string label;  // the site names above their blocks
  std::string kinds;  // "CLASSIC" and "TRUE SKY" above their columns; empty without true sky
  std::string head1;
  std::string head2;
  std::vector<std::string> rows;
};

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

// PrintPages: the text form on the printer in pages of 48 rows, each under a header naming
// the printout, the run date (MM-DD-YYYY) and the sites, each ended by a form feed.
void PrintPages(Printer& printer, const Printout& p, std::string_view runDate);
inline constexpr std::size_t kRowsPerPage = 48;

// CsvForm: RFC 4180 text (CR LF line ends, a header row), one row per site and hour (scan)
// or per site and day (overview), every number in the shortest form that reads back to the
// same double.
std::string CsvForm(const Printout& p);

// ShortestText: the shortest decimal text that reads back to v exactly.
std::string ShortestText(double v);
// CsvField: text quoted as RFC 4180 asks when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);

}  // namespace heliovel
