#pragma once
// The text form of a printout for people: 80 columns, a block of columns per site, and its
// pages for the printer; written a run of days at a time.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doppler/hardcopy.h"
#include "figures/utc_rows.h"
#include "figures/window_source.h"
#include "forms/printout.h"
#include "forms/row_pick.h"
#include "forms/row_spool.h"
#include "forms/text_table.h"
#include "textio/device.h"

namespace heliovel {

struct TextLayout {
  std::string title;
  std::vector<std::string> siteLines;
  std::vector<std::string> notes;
  std::vector<TableBand> bands;       // as many blocks per band as fit in kTextWidth
  std::string summary;                // the matched hours, with two sites or more
  std::vector<std::string> spanDays;  // the overview's spans by day, after the summary (counted ones)
};

// Takes bytes in order; false when they could not be written.
using TextPut = std::function<bool(std::string_view bytes)>;

// The text form of a window: one pass over it computes every row's cells, finding the widths
// of the columns, the zone meridians, the apsides and the matched hours, and keeps the cells
// in a spool a run at a time; each band's rows are then laid out from the spool, so that the
// window is computed once whatever the number of bands. Throws SpoolFailure.
class TextPrintout {
 public:
  // subject: the printout's kind, centre, sites as given (their names and zones; may be empty)
  // and the Hz columns' frequency (--freq); pick: only the rows of one instant (kind kNow, its
  // table a scan's); spans: the matched spans of the window, for the notes and the end.
  TextPrintout(const WindowSource& source, const PrintoutSubject& subject, std::optional<RowPick> pick = std::nullopt,
               std::optional<SpanTally> spans = std::nullopt);

  // Layout: every line but the rows (the bands' rows empty); RowCount: the rows of a band.
  const TextLayout& Layout() const { return layout_; }
  std::size_t RowCount() const;
  // WriteBandRows: the rows of band b, each ended by "\n", to put in order, a run of days at
  // a time; stops at the first false. Returns true when every row was taken.
  bool WriteBandRows(std::size_t band, const TextPut& put) const;

 private:
  // Shows: row r of the run is written (every row but where a pick chooses).
  bool Shows(const RunView& v, std::size_t r) const;

  // Segments: the cells of a row kept in each spool segment: the lead and match columns, then
  // every block's (as the table has them before wide blocks are cut).
  std::vector<std::vector<std::size_t>> Segments() const;

  const WindowSource& source_;
  std::optional<RowPick> pick_;
  std::unique_ptr<RowSpool> spool_;
  std::vector<std::vector<std::size_t>> segmentCells_;  // [segment] the row's cells it holds
  PrintoutFacts facts_;
  std::vector<std::optional<LocalClock>> local_;  // [site] its time zone's clock, if it names one
  Table table_;
  TextLayout layout_;
};

// WriteText: the text form for the screen, lines ended by "\n"; false at the first put that
// fails.
bool WriteText(const TextPrintout& t, const TextPut& put);

// PrintPages: the text form on the printer in pages of 48 rows (the hardcopy's page), each
// under a header naming the printout, the run date (MM-DD-YYYY) and the sites, each ended by
// the hardcopy's form feed line. Throws PrinterFailure.
void PrintPages(Printer& printer, const TextPrintout& t, std::string_view runDate);
inline constexpr std::size_t kRowsPerPage = kHardcopyRowsPerPage;

// The same for a printout held in memory: LayOutText with the bands' rows, TextForm the
// screen text, PrintPages the printer pages.
TextLayout LayOutText(const Printout& p);
std::string TextForm(const Printout& p);
void PrintPages(Printer& printer, const Printout& p, std::string_view runDate);

}  // namespace heliovel
