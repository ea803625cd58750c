/*
 * Lays a printout's figures out as lines of text and writes them either as one string or as
 * printer pages. LayOutText picks one of two table builders by the kind of printout and has the
 * table cut into bands for the text width; TextForm and PrintPages both start from that layout, so
 * their rows are the same. The builders read the figures through small cell functions that
 * MakeColumn calls before it returns, so these may refer to local variables. Nothing is kept
 * between calls.
 */
#include "printouts/text_form.h"

#include <algorithm>

namespace heliovel {
namespace {

const std::string kClassic = "CLASSIC";
const std::string kTrueSky = "TRUE SKY";

// BuildScanTable: a row per hour pass; per site its distance, declination, geocentric and
// Doppler velocity and, when computed, the true-sky topocentric and geocentric changes, the
// two kinds named over their columns.
Table BuildScanTable(const WindowFigures& w) {
  Table t;
  // A row is one hour pass, counted on through all days: row 25 is day 1 (from 0), hour pass 2.
  const std::size_t rows = w.PassCount();
  const bool trueSky = !w.trueSky.empty();
  t.lead.push_back(MakeColumn("DATE", "", false, rows, [&](std::size_t r) { return ProgramDateText(w.dates[r / 24]); }));
  t.lead.push_back(MakeColumn("HOUR", "", false, rows, [&](std::size_t r) { return HourCell(static_cast<int>(r % 24) + 1); }));
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    const std::vector<HourFigures>& p = w.passes[s];
    std::vector<Column> block;
    block.push_back(MakeColumn("DIST.", "(AU)", false, rows, [&](std::size_t r) { return DistanceCell(p[r].sunDistanceAu); }));
    block.push_back(MakeColumn("DEC.", "", false, rows, [&](std::size_t r) { return DeclinationCell(p[r].sunDeclinationDeg); }));
    block.push_back(MakeColumn("GEOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(p[r].geocentricVelocityKmh); }));
    block.push_back(MakeColumn("DOPP.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(p[r].dopplerVelocityKmh); }));
    if (trueSky) {
      const std::vector<TrueSkyChange>& c = w.trueSky[s];
      // The kind is set only beside true-sky columns; with no kind anywhere LayOutBands leaves the
      // kinds line empty and both writers skip it.
      block = OfKind(kClassic, std::move(block));
      for (Column& col : OfKind(kTrueSky, {MakeColumn("TOPOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(c[r].topocentricKmh); }),
                                           MakeColumn("GEOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(c[r].geocentricKmh); })})) {
        // Room for "-- TRUE SKY --" over the two.
        col.width = std::max<std::size_t>(col.width, 7);
        // At width 7 each, the pair and the blank between them span 15 characters; the name with
        // its blanks takes 10 and leaves five dashes. The bare 6-character headings would leave
        // only three.
        block.push_back(std::move(col));
      }
    }
    t.blocks.push_back({SiteName(s), std::move(block)});
  }
  if (!w.matched.empty()) {
    // The two leading blanks put the star under the middle of the five-letter heading.
    t.match.push_back(MakeColumn("MATCH", "", false, rows, [&](std::size_t r) { return std::string(w.matched[r] ? "  *" : ""); }));
  }
  return t;
}

// BuildOverviewTable: a row per day; per site the 00:00 values and the day's extremes and,
// when computed, a second block of the same day's true-sky figures (too wide to share the
// first block's 80 columns).
Table BuildOverviewTable(const WindowFigures& w) {
  Table t;
  const std::size_t rows = w.dates.size();
  const bool trueSky = !w.trueSky.empty();
  t.lead.push_back(MakeColumn("DATE", "", false, rows, [&](std::size_t r) { return ProgramDateText(w.dates[r]); }));
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    std::vector<DaySummary> days;
    // The summaries are made once per site, since several columns read them. Each keeps a pointer
    // into w.passes, so the passes must stay unchanged until the columns are built.
    for (std::size_t r = 0; r < rows; ++r) days.push_back(SummarizeDay(w.passes[s], r));
    std::vector<Column> block;
    block.push_back(MakeColumn("DIST.", "(AU)", false, rows, [&](std::size_t r) { return DistanceCell(days[r].midnight->sunDistanceAu); }));
    block.push_back(MakeColumn("DEC.", "", false, rows, [&](std::size_t r) { return DeclinationCell(days[r].midnight->sunDeclinationDeg); }));
    block.push_back(MakeColumn("GEOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(days[r].midnight->geocentricVelocityKmh); }));
    block.push_back(MakeColumn("LOWEST", "DOPPLER", true, rows, [&](std::size_t r) { return VelocityCell(days[r].lowestKmh); }));
    block.push_back(MakeColumn("AT", "", false, rows, [&](std::size_t r) { return HourCell(days[r].lowestHour); }));
    block.push_back(MakeColumn("HIGHEST", "DOPPLER", true, rows, [&](std::size_t r) { return VelocityCell(days[r].highestKmh); }));
    block.push_back(MakeColumn("AT", "", false, rows, [&](std::size_t r) { return HourCell(days[r].highestHour); }));
    if (!trueSky) {
      t.blocks.push_back({SiteName(s), std::move(block)});
      continue;
    }
    // Both blocks carry the site's name, because the second may land in a later band, away from
    // the first.
    t.blocks.push_back({SiteName(s), OfKind(kClassic, std::move(block))});
    std::vector<TrueSkyDaySummary> sky;
    for (std::size_t r = 0; r < rows; ++r) sky.push_back(SummarizeTrueSkyDay(w.trueSky[s], r));
    std::vector<Column> second;
    second.push_back(MakeColumn("GEOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(sky[r].geocentricKmh); }));
    second.push_back(MakeColumn("LOWEST", "TOPOC.", true, rows, [&](std::size_t r) { return VelocityCell(sky[r].lowestKmh); }));
    second.push_back(MakeColumn("AT", "", false, rows, [&](std::size_t r) { return HourCell(sky[r].lowestHour); }));
    second.push_back(MakeColumn("HIGHEST", "TOPOC.", true, rows, [&](std::size_t r) { return VelocityCell(sky[r].highestKmh); }));
    second.push_back(MakeColumn("AT", "", false, rows, [&](std::size_t r) { return HourCell(sky[r].highestHour); }));
    t.blocks.push_back({SiteName(s), OfKind(kTrueSky, std::move(second))});
  }
  if (!w.matched.empty()) {
    t.match.push_back(MakeColumn("MATCH", "HOURS", true, rows, [&](std::size_t r) {
      const int n = w.MatchedHoursOfDay(r);
      // A day without a match gets an empty cell instead of a 0.
      return n == 0 ? std::string() : std::to_string(n);
    }));
  }
  return t;
}


}  // namespace

// Both builders supply a date column, which LayOutBands needs: it takes the row count from the
// first lead column. Notes are wrapped at blanks, but a table is split only between blocks, so a
// single block wider than the text width still goes out unbroken in a band of its own.
TextLayout LayOutText(const Printout& p) {
  const WindowFigures& w = p.figures;
  TextLayout t;
  t.title = PrintoutTitle(p);
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    for (std::string& l : SiteLines(p, s)) t.siteLines.push_back(std::move(l));
  }
  for (const std::string& para : PrintoutNotes(p)) {
    for (std::string& l : Wrapped(para)) t.notes.push_back(std::move(l));
  }
  t.bands = LayOutBands(p.kind == PrintoutKind::kScan ? BuildScanTable(w) : BuildOverviewTable(w));
  t.summary = MatchSummary(w);
  return t;
}

std::string TextForm(const Printout& p) {
  const TextLayout t = LayOutText(p);
  std::string out = t.title + "\n\n";
  for (const std::string& l : t.siteLines) out += l + "\n";
  out += "\n";
  for (const std::string& l : t.notes) out += l + "\n";
  for (const TableBand& band : t.bands) {
    out += "\n" + band.label + "\n";
    if (!band.kinds.empty()) out += band.kinds + "\n";
    out += band.head1 + "\n" + band.head2 + "\n";
    for (const std::string& r : band.rows) out += r + "\n";
  }
  if (!t.summary.empty()) out += "\n" + t.summary + "\n";
  return out;
}

// Each band is paged by itself: 100 rows give pages of 48, 48 and 4 rows, and the next band starts
// on a new page. The notes are not printed, and a band without rows gives no page.
void PrintPages(Printer& printer, const Printout& p, std::string_view runDate) {
  const TextLayout t = LayOutText(p);
  auto print = [&](std::string_view line) {
    printer.PrintText(line);
    printer.EndLine();
  };
  for (std::size_t b = 0; b < t.bands.size(); ++b) {
    const TableBand& band = t.bands[b];
    for (std::size_t first = 0; first < band.rows.size(); first += kRowsPerPage) {
      print(t.title);
      print(std::string("Program Run Date: ") + std::string(runDate));
      for (const std::string& l : t.siteLines) print(l);
      print("");
      print(band.label);
      if (!band.kinds.empty()) print(band.kinds);
      print(band.head1);
      print(band.head2);
      print("");
      const std::size_t last = std::min(band.rows.size(), first + kRowsPerPage);
      for (std::size_t r = first; r < last; ++r) print(band.rows[r]);
      // The summary closes the whole printout, so it waits for the last page of the last band;
      // with 100 rows that is the page starting at row 96. It adds two lines below that page's
      // rows.
      if (b + 1 == t.bands.size() && last == band.rows.size() && !t.summary.empty()) {
        print("");
        print(t.summary);
      }
      print(HardcopyFormFeed());
    }
  }
  printer.Flush();
}

}  // namespace heliovel
