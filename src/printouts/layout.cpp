/*
 * Turns a printout's figures into text for the screen, pages for a printer, and CSV. For the first
 * two, LayOutText builds a Table of columns whose cells are already text, and LayOutBands cuts it
 * into bands of site blocks that fit the text width; TextForm and PrintPages only write out the
 * finished lines. Column widths must be final before the bands are made, since headings, dashes
 * and cells are all measured from them. CsvForm takes a separate path: it reads the figures
 * directly, and its numbers are not cut to whole or shortened values.
 */
#include "printouts/layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include "almanac/calendar.h"
#include "doppler/velocity.h"
#include "textio/number_text.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

// The program's number text without the blank of its sign position.
std::string NumberWord(double v, Precision precision = Precision::kDouble) {
  std::string t = NumberText(v, precision);
  // Only one blank goes, and a minus sign in its place stays.
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

// The cells of the text form, cut as the hardcopy cuts them: the distance to six decimals
// (then single precision), the declination text to five characters, velocities to whole km/h.
std::string DistanceCell(double au) {
  // floor cuts instead of rounding: 0.98329876 becomes 983298 / 1000000 = 0.983298. The cast to
  // float comes after the cut, so that the single-precision text is made from a single-precision
  // value.
  return NumberWord(double(static_cast<float>(std::floor(au * 1000000) / 1000000)), Precision::kSingle);
}
// Uses NumberText and not NumberWord, so the sign position counts among the five characters:
// "-23.01" becomes "-23.0". Positive and negative values then line up in a left-aligned column.
std::string DeclinationCell(double deg) { return LeftText(NumberText(deg), 5); }
// floor goes towards minus infinity, so -3.2 is shown as -4 and not -3.
std::string VelocityCell(double kmh) { return NumberWord(std::floor(kmh)); }
// k is the pass number from 1 to 24, not the clock hour: pass 1 begins at 00:00.
std::string HourCell(int k) { return std::string(HourLabel(k)); }

// RightTrimmed: s without its trailing blanks.
std::string RightTrimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Padded: text filled with blanks to width, on the left when right-aligned.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  // A text that is already too long is returned whole, never cut; it would push the rest of its
  // line to the right.
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return right ? blanks + text : text + blanks;
}

// A column of the text form: two heading lines and a cell per row; as wide as its widest text.
// Its kind ("CLASSIC", "TRUE SKY" or nothing) is written over it and its neighbours of the
// same kind.
struct Column {
  std::string kind;
  std::string head1;
  std::string head2;
  bool right = false;
  std::vector<std::string> cells;
  // Covers headings and cells alike. It may be raised after MakeColumn, but only before
  // LayOutBands measures the table.
  std::size_t width = 0;
};

// MakeColumn: a column with its headings and the cell text of every row.
Column MakeColumn(std::string head1, std::string head2, bool right, std::size_t rows,
                  const std::function<std::string(std::size_t)>& cell) {
  Column c{{}, std::move(head1), std::move(head2), right, {}, 0};
  // Starting from the headings keeps them whole when every cell is shorter or there are no rows.
  c.width = std::max(c.head1.size(), c.head2.size());
  c.cells.reserve(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    // Every cell is made here and cell is not kept, so callers may pass lambdas that refer to
    // their own loop variables.
    c.cells.push_back(cell(r));
    c.width = std::max(c.width, c.cells.back().size());
  }
  return c;
}

// Each column of a block or of the match part is written after one blank.
std::size_t PartWidth(const std::vector<Column>& columns) {
  std::size_t w = 0;
  // Counting the blank with its column makes an empty list 0 wide, so a table without match
  // columns loses no room.
  for (const Column& c : columns) w += 1 + c.width;
  return w;
}

// Spanned: name between dashes over inner columns, "---- SITE 1 ----".
std::string Spanned(const std::string& name, std::size_t inner) {
  const std::string text = " " + name + " ";
  // Without this test the unsigned subtraction would wrap for a name wider than its columns; such
  // a name is written without dashes and overhangs.
  const std::size_t dashes = inner > text.size() ? inner - text.size() : 0;
  // An odd dash goes to the right: "TRUE SKY" over 15 characters takes 10 with its blanks, leaving
  // 2 dashes on the left and 3 on the right.
  return std::string(dashes / 2, '-') + text + std::string(dashes - dashes / 2, '-');
}

// AppendKinds: the kinds of the columns, each over its run of neighbouring columns of the
// same kind, blanks over columns without one.
void AppendKinds(std::string& line, const std::vector<Column>& columns) {
  for (std::size_t a = 0; a < columns.size();) {
    std::size_t b = a;
    std::size_t inner = 0;
    // b runs to the end of the kind's run. It takes in at least column a, so the outer loop always
    // moves on. The blanks between the run's columns count as part of inner; the one before the
    // run is written separately, which keeps this line in step with the headings below it.
    for (; b < columns.size() && columns[b].kind == columns[a].kind; ++b) inner += (b > a ? 1 : 0) + columns[b].width;
    line += ' ';
    line += columns[a].kind.empty() ? std::string(inner, ' ') : Spanned(columns[a].kind, inner);
    a = b;
  }
}

// AppendPart: the columns' kinds (which 3), first heading (1), second heading (2) or cell of
// row (0).
void AppendPart(std::string& line, const std::vector<Column>& columns, int which, std::size_t row) {
  // Kinds reach across several columns, so they can't be written column by column like the rest.
  if (which == 3) {
    AppendKinds(line, columns);
    return;
  }
  for (const Column& c : columns) {
    line += ' ';
    // cells is read only when which is 0, so the heading lines can pass any row, even for a table
    // that has none.
    const std::string& text = which == 1 ? c.head1 : which == 2 ? c.head2 : c.cells[row];
    line += Padded(text, c.width, c.right);
  }
}

// Wrapped: text cut at blanks into lines of at most kTextWidth characters.
std::vector<std::string> Wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    // The 1 is the blank that would join the word to the line. The test is skipped for an empty
    // line, so a word longer than kTextWidth gets a line to itself, uncut.
    if (!line.empty() && line.size() + 1 + word.size() > kTextWidth) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    // Steps over the blank just found; after the last word this lands beyond the text and ends the
    // loop.
    i = end + 1;
  }
  // The last line never meets the width test, so it is added here. An empty text gives no lines at
  // all.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// SiteName, ApsisName, ApsisText: "SITE 2"; "perihelion"; "JAN 2 1995 22:00".
std::string SiteName(std::size_t index) { return "SITE " + std::to_string(index + 1); }

// "SITE 1: LAT 46  LONG 124  ELEV 0 FT  ZONE MERIDIAN 120 W (DAYLIGHT TIME 105 W)"
// SiteLines: a site's description, one line or, when the zone part would pass column 79,
// two (the zone on an indented second line).
std::vector<std::string> SiteLines(const WindowFigures& w, std::size_t s) {
  const ObserverSite& site = w.sites[s];
  std::set<double> zones;
  // The set keeps each meridian once and in rising order. Exact comparison of the doubles works
  // because ComputeHourPass rounds them to whole degrees.
  for (const HourFigures& f : w.passes[s]) zones.insert(f.zoneMeridianDeg);
  std::string line = SiteName(s) + ": LAT " + NumberWord(site.latitudeDeg) + "  LONG " +
                     NumberWord(site.longitudeDeg) + "  ELEV " + NumberWord(site.elevationFeet) + " FT";
  if (zones.empty()) return {line};
  // Degrees count westward, and daylight time moves the meridian east, so the largest value is the
  // standard one and the smallest the daylight one: 120 and 105.
  std::string zone = "ZONE MERIDIAN " + NumberWord(*zones.rbegin()) + " W";
  // Added only when both occur in the window; with one meridian throughout, that one stands alone.
  if (zones.size() > 1) zone += " (DAYLIGHT TIME " + NumberWord(*zones.begin()) + " W)";
  // The 2 stands for the two blanks that join the parts.
  if (line.size() + 2 + zone.size() <= 79) return {line + "  " + zone};
  return {line, "        " + zone};
}

std::string ApsisName(Apsis kind) { return kind == Apsis::kPerihelion ? "perihelion" : "aphelion"; }

std::string ApsisText(const ApsisPass& a) { return ProgramDateText(a.date) + " " + HourCell(a.hour); }

// A site's block of columns, named above them.
struct Block {
  std::string name;
  std::vector<Column> columns;
};

struct Table {
  // Repeated at the left of every band. It must hold at least one column, because LayOutBands
  // takes the number of rows from the first.
  std::vector<Column> lead;
  std::vector<Block> blocks;  // one per site, or two (classic, true sky) in the overview
  std::vector<Column> match;  // empty with one site
};

const std::string kClassic = "CLASSIC";
const std::string kTrueSky = "TRUE SKY";

// OfKind: columns with their kind set.
std::vector<Column> OfKind(const std::string& kind, std::vector<Column> columns) {
  // columns is the function's own copy, so callers can move a finished block in and get it back
  // marked.
  for (Column& c : columns) c.kind = kind;
  return columns;
}

// BuildScanTable: a row per hour pass; per site its distance, declination, geocentric and
// Doppler velocity and, when computed, the true-sky topocentric and geocentric changes, the
// two kinds named over their columns.
Table BuildScanTable(const WindowFigures& w) {
  Table t;
  const std::size_t rows = w.PassCount();
  const bool trueSky = !w.trueSky.empty();
  // Rows run through the passes of all days in one sequence: r = 25 is dates[1], and the next
  // column gives it pass 2.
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
      // Marks the four columns present so far, before the true-sky ones join them. Without
      // true-sky figures the kind stays empty, and no line of kinds is written.
      block = OfKind(kClassic, std::move(block));
      // The pair gets its kind before it joins the block, so the classic columns keep theirs. A
      // least width of 7 makes the two 7 + 1 + 7 = 15 wide, enough for the 14 characters of the
      // dashed name even when all velocities are short.
      for (Column& col : OfKind(kTrueSky, {MakeColumn("TOPOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(c[r].topocentricKmh); }),
                                           MakeColumn("GEOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(c[r].geocentricKmh); })})) {
        // Room for "-- TRUE SKY --" over the two.
        col.width = std::max<std::size_t>(col.width, 7);
        block.push_back(std::move(col));
      }
    }
    t.blocks.push_back({SiteName(s), std::move(block)});
  }
  if (!w.matched.empty()) {
    // The two blanks put the star under the middle letter of the five-letter heading.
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
    // The day's extremes are found once here and shared by the columns below, instead of being
    // searched again for each cell.
    for (std::size_t r = 0; r < rows; ++r) days.push_back(SummarizeDay(w.passes[s], r));
    std::vector<Column> block;
    block.push_back(MakeColumn("DIST.", "(AU)", false, rows, [&](std::size_t r) { return DistanceCell(days[r].midnight->sunDistanceAu); }));
    block.push_back(MakeColumn("DEC.", "", false, rows, [&](std::size_t r) { return DeclinationCell(days[r].midnight->sunDeclinationDeg); }));
    block.push_back(MakeColumn("GEOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(days[r].midnight->geocentricVelocityKmh); }));
    block.push_back(MakeColumn("LOWEST", "DOPPLER", true, rows, [&](std::size_t r) { return VelocityCell(days[r].lowestKmh); }));
    block.push_back(MakeColumn("AT", "", false, rows, [&](std::size_t r) { return HourCell(days[r].lowestHour); }));
    block.push_back(MakeColumn("HIGHEST", "DOPPLER", true, rows, [&](std::size_t r) { return VelocityCell(days[r].highestKmh); }));
    block.push_back(MakeColumn("AT", "", false, rows, [&](std::size_t r) { return HourCell(days[r].highestHour); }));
    // With a single kind there is nothing to tell apart, so the block keeps its empty kind and
    // stands alone for its site.
    if (!trueSky) {
      t.blocks.push_back({SiteName(s), std::move(block)});
      continue;
    }
    t.blocks.push_back({SiteName(s), OfKind(kClassic, std::move(block))});
    std::vector<TrueSkyDaySummary> sky;
    for (std::size_t r = 0; r < rows; ++r) sky.push_back(SummarizeTrueSkyDay(w.trueSky[s], r));
    std::vector<Column> second;
    second.push_back(MakeColumn("GEOC.", "VEL.", true, rows, [&](std::size_t r) { return VelocityCell(sky[r].geocentricKmh); }));
    second.push_back(MakeColumn("LOWEST", "TOPOC.", true, rows, [&](std::size_t r) { return VelocityCell(sky[r].lowestKmh); }));
    second.push_back(MakeColumn("AT", "", false, rows, [&](std::size_t r) { return HourCell(sky[r].lowestHour); }));
    second.push_back(MakeColumn("HIGHEST", "TOPOC.", true, rows, [&](std::size_t r) { return VelocityCell(sky[r].highestKmh); }));
    second.push_back(MakeColumn("AT", "", false, rows, [&](std::size_t r) { return HourCell(sky[r].highestHour); }));
    // Follows its site's classic block under the same name, so the order is site by site;
    // LayOutBands may still put the two in different bands.
    t.blocks.push_back({SiteName(s), OfKind(kTrueSky, std::move(second))});
  }
  if (!w.matched.empty()) {
    t.match.push_back(MakeColumn("MATCH", "HOURS", true, rows, [&](std::size_t r) {
      const int n = w.MatchedHoursOfDay(r);
      // A day without a match leaves the cell blank, so the days that have one stand out.
      return n == 0 ? std::string() : std::to_string(n);
    }));
  }
  return t;
}

// LayOutBands: the table as bands of side-by-side site blocks within kTextWidth; the lead
// columns are joined by one blank, and blocks follow each other while they fit.
std::vector<TableBand> LayOutBands(const Table& t) {
  // PartWidth counts a blank before each column, but the first lead column starts the line: widths
  // 11 and 5 give 18 - 1 = 17.
  const std::size_t leadWidth = PartWidth(t.lead) - 1;
  const std::size_t matchWidth = PartWidth(t.match);
  const std::size_t rows = t.lead.front().cells.size();
  bool kinds = false;
  for (const Block& b : t.blocks) {
    // One column with a kind anywhere turns the line of kinds on for every band.
    for (const Column& c : b.columns) kinds = kinds || !c.kind.empty();
  }
  std::vector<TableBand> bands;
  std::size_t next = 0;
  while (next < t.blocks.size()) {
    std::size_t end = next + 1;
    // The first block is taken without a width test, so each round uses at least one and the loop
    // ends even if a block is too wide by itself. The match columns are counted from the start
    // because every band repeats them.
    std::size_t width = leadWidth + PartWidth(t.blocks[next].columns) + matchWidth;
    while (end < t.blocks.size() && width + PartWidth(t.blocks[end].columns) <= kTextWidth) {
      // end is advanced only after its block has been measured, so the band holds the blocks from
      // next up to but not including end.
      width += PartWidth(t.blocks[end++].columns);
    }
    TableBand band;
    band.label = std::string(leadWidth, ' ');
    // PartWidth includes the blank before the block, which is written here by itself, so the name
    // is spread over one character less.
    for (std::size_t b = next; b < end; ++b) band.label += ' ' + Spanned(t.blocks[b].name, PartWidth(t.blocks[b].columns) - 1);
    // which: 3 for the kinds, 1 and 2 for the two heading lines, 0 for the cells of row.
    auto line = [&](int which, std::size_t row) {
      std::string l;
      for (std::size_t c = 0; c < t.lead.size(); ++c) {
        if (c > 0) l += ' ';
        const Column& col = t.lead[c];
        // Each lead cell is padded even where it is empty, as in the line of kinds; otherwise the
        // site blocks would slide to the left.
        l += Padded(which == 3 ? "" : which == 1 ? col.head1 : which == 2 ? col.head2 : col.cells[row], col.width, col.right);
      }
      for (std::size_t b = next; b < end; ++b) AppendPart(l, t.blocks[b].columns, which, row);
      AppendPart(l, t.match, which, row);
      // Trimmed only after the whole line is put together, since blanks inside it carry the
      // alignment.
      return RightTrimmed(l);
    };
    band.label = RightTrimmed(band.label);
    // Left empty without kinds, which TextForm and PrintPages take as the sign to write no such
    // line.
    if (kinds) band.kinds = line(3, 0);
    band.head1 = line(1, 0);
    band.head2 = line(2, 0);
    // Every band has all the rows, so a wide table continues below with the same dates and other
    // sites.
    for (std::size_t r = 0; r < rows; ++r) band.rows.push_back(line(0, r));
    bands.push_back(std::move(band));
    next = end;
  }
  return bands;
}

}  // namespace

TextLayout LayOutText(const Printout& p) {
  const WindowFigures& w = p.figures;
  const bool scan = p.kind == PrintoutKind::kScan;
  TextLayout t;
  // front and back need at least one date in the window.
  t.title = std::string(scan ? "HELIOVEL   Printout #2: Hourly Doppler Scan, " : "HELIOVEL   Printout #1: Daily Doppler Overview, ") +
            ProgramDateText(w.dates.front()) + " to " + ProgramDateText(w.dates.back());
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    for (std::string& l : SiteLines(w, s)) t.siteLines.push_back(std::move(l));
  }
  std::vector<std::string> paragraphs;
  if (scan) {
    paragraphs.push_back(
        "Each row is the interactive program's hour pass of that date and hour. The computation starts one day "
        "before the window, so every row has a real previous hour. Hours are each site's zone clock. GEOC. VEL. "
        "is the geocentric separation velocity, DOPP. VEL. the Doppler velocity, both in Km/Hr and cut down to "
        "whole numbers; DIST. (AU) and DEC. are cut as on the hardcopy.");
  } else {
    paragraphs.push_back(
        "Each day: the Sun's distance and declination and the geocentric velocity at 00:00, and the day's lowest "
        "and highest Doppler velocity (Km/Hr, cut down to whole numbers) at their zone clock hours. Computed hour "
        "by hour from the day before the window, as the hourly scan is.");
  }
  if (!w.trueSky.empty()) {
    paragraphs.push_back(
        "CLASSIC is this program's own compact Sun model and its hour-to-hour differences, as the interactive "
        "report prints them. TRUE SKY is the real change of the Earth-Sun range over an hour of the zone clock, "
        "from the IAU's standard routines (ERFA): " +
        std::string(scan ? "over the row's hour to the next, TOPOC. VEL. seen from the site and GEOC. VEL. from the "
                           "Earth's centre"
                         : "GEOC. VEL. from the Earth's centre over 00:00 to 01:00, and the day's LOWEST and HIGHEST "
                           "TOPOC. change seen from the site, each at the hour it begins") +
        "; Km/Hr, positive while the distance grows, cut down to whole numbers.");
  }
  // The same condition adds the match column and the summary, so note, column and count appear
  // together or not at all.
  if (!w.matched.empty()) {
    paragraphs.push_back(std::string(scan ? "MATCH marks the hours" : "MATCH HOURS counts the hours of the day") +
                         " at which the Doppler velocities of all sites lie within " + NumberWord(w.matchKmh) +
                         " Km/Hr of each other.");
  }
  if (p.centre) {
    paragraphs.push_back("Centred on the " + ApsisName(p.centre->kind) + " of " + std::to_string(p.centre->date.year) +
                         " as this program's Sun model places it.");
  }
  for (const ApsisPass& a : w.apsides) {
    std::string name = ApsisName(a.kind);
    // Raises the first letter by its distance from 'a', which relies on ApsisName giving a
    // non-empty lower-case word.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    paragraphs.push_back(name + " (SITE 1's geocentric velocity changes sign): " + ApsisText(a));
  }
  for (const std::string& para : paragraphs) {
    // Each paragraph is wrapped by itself and so begins on a new line, with no blank line between
    // two.
    for (std::string& l : Wrapped(para)) t.notes.push_back(std::move(l));
  }
  // Only the table for the printout's kind is built; its columns can be dropped afterwards, as the
  // bands hold finished lines.
  t.bands = LayOutBands(scan ? BuildScanTable(w) : BuildOverviewTable(w));
  if (!w.matched.empty()) {
    // The total is of passes in both kinds of printout, even where the overview's rows are days.
    t.summary = "Matched hours: " + std::to_string(w.MatchedCount()) + " of " + std::to_string(w.PassCount()) +
                " (all sites within " + NumberWord(w.matchKmh) + " Km/Hr)";
  }
  return t;
}

std::string TextForm(const Printout& p) {
  const TextLayout t = LayOutText(p);
  std::string out = t.title + "\n\n";
  for (const std::string& l : t.siteLines) out += l + "\n";
  out += "\n";
  for (const std::string& l : t.notes) out += l + "\n";
  for (const TableBand& band : t.bands) {
    // A blank line sets each band off from what stands before it.
    out += "\n" + band.label + "\n";
    if (!band.kinds.empty()) out += band.kinds + "\n";
    out += band.head1 + "\n" + band.head2 + "\n";
    for (const std::string& r : band.rows) out += r + "\n";
  }
  // Written once after the last band, and only when LayOutText has set it.
  if (!t.summary.empty()) out += "\n" + t.summary + "\n";
  return out;
}

void PrintPages(Printer& printer, const Printout& p, std::string_view runDate) {
  // Starts from the same layout as TextForm, but prints the title, site lines, bands and summary
  // without the notes.
  const TextLayout t = LayOutText(p);
  auto print = [&](std::string_view line) {
    printer.PrintText(line);
    printer.EndLine();
  };
  for (std::size_t b = 0; b < t.bands.size(); ++b) {
    const TableBand& band = t.bands[b];
    // Each band starts a new page and takes kRowsPerPage rows on each: one row more than two full
    // pages makes a third. A band without rows prints no page.
    for (std::size_t first = 0; first < band.rows.size(); first += kRowsPerPage) {
      // The full heading is repeated on every page, so a single sheet can be read without the
      // others.
      print(t.title);
      print(std::string("Program Run Date: ") + std::string(runDate));
      for (const std::string& l : t.siteLines) print(l);
      print("");
      print(band.label);
      if (!band.kinds.empty()) print(band.kinds);
      print(band.head1);
      print(band.head2);
      print("");
      // The last page of a band may be short; the minimum stops it at the band's end.
      const std::size_t last = std::min(band.rows.size(), first + kRowsPerPage);
      for (std::size_t r = first; r < last; ++r) print(band.rows[r]);
      // True only on the final page: the last band and its last row.
      if (b + 1 == t.bands.size() && last == band.rows.size() && !t.summary.empty()) {
        print("");
        print(t.summary);
      }
      // Character 12 is the form feed, which ends the page; it is sent after the last page too.
      print(CharText(12));
    }
  }
  // Called once after all pages, not page by page.
  printer.Flush();
}

std::string ShortestText(double v) {
  char buf[64];
  // The returned pointer marks the end of the digits; the buffer itself has no terminating null.
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

std::string CsvField(std::string_view text) {
  // Text without any of the four special characters goes out bare, so ordinary numbers and dates
  // carry no quotes.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string q = "\"";
  for (char c : text) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

namespace {

// A CSV column: its name and its text for a site and a row.
struct CsvColumn {
  std::string name;
  // site and row count from 0; a column that is the same for all sites, or for all rows, ignores
  // the other argument.
  std::function<std::string(std::size_t site, std::size_t row)> cell;
};

// CsvTable: the header row, then for every row every site's fields, CR LF after each.
std::string CsvTable(const std::vector<CsvColumn>& columns, std::size_t rows, std::size_t sites) {
  std::string out;
  for (std::size_t c = 0; c < columns.size(); ++c) out += (c ? "," : "") + CsvField(columns[c].name);
  out += "\r\n";
  for (std::size_t r = 0; r < rows; ++r) {
    for (std::size_t s = 0; s < sites; ++s) {
      // The cells are computed here, one at a time, in the order they are written.
      for (std::size_t c = 0; c < columns.size(); ++c) out += (c ? "," : "") + CsvField(columns[c].cell(s, r));
      out += "\r\n";
    }
  }
  return out;
}

// SiteCsvColumns: the site's number and place; the zone meridian of the row's first pass
// (rows zoneRowStep passes apart).
std::vector<CsvColumn> SiteCsvColumns(const WindowFigures& w, std::size_t zoneRowStep) {
  // These lambdas are run after this function has returned. That holds because w refers to the
  // printout's figures and zoneRowStep is copied into the one lambda that uses it. The site number
  // is written from 1, while s counts from 0.
  return {
      {"site", [](std::size_t s, std::size_t) { return std::to_string(s + 1); }},
      {"latitude_deg", [&](std::size_t s, std::size_t) { return ShortestText(w.sites[s].latitudeDeg); }},
      {"longitude_deg", [&](std::size_t s, std::size_t) { return ShortestText(w.sites[s].longitudeDeg); }},
      {"elevation_ft", [&](std::size_t s, std::size_t) { return ShortestText(w.sites[s].elevationFeet); }},
      {"zone_meridian_deg",
       [&w, zoneRowStep](std::size_t s, std::size_t r) { return ShortestText(w.passes[s][r * zoneRowStep].zoneMeridianDeg); }},
  };
}

}  // namespace

std::string CsvForm(const Printout& p) {
  const WindowFigures& w = p.figures;
  if (p.kind == PrintoutKind::kScan) {
    // Shared by all the value columns below, which hold it by reference; it lasts until CsvTable
    // returns.
    auto pass = [&w](std::size_t s, std::size_t r) -> const HourFigures& { return w.passes[s][r]; };
    std::vector<CsvColumn> columns = {
        {"date", [&](std::size_t, std::size_t r) { return IsoDateText(w.dates[r / 24]); }},
        {"hour", [](std::size_t, std::size_t r) { return HourCell(static_cast<int>(r % 24) + 1); }},
    };
    // The site columns are moved over one by one, so they follow date and hour in the header.
    for (CsvColumn& c : SiteCsvColumns(w, 1)) columns.push_back(std::move(c));
    const std::vector<std::pair<const char*, double (*)(const HourFigures&)>> values = {
        {"day", [](const HourFigures& f) { return f.currentDay; }},
        {"sun_distance_au", [](const HourFigures& f) { return f.sunDistanceAu; }},
        {"sun_declination_deg", [](const HourFigures& f) { return f.sunDeclinationDeg; }},
        {"geocentric_distance_km", [](const HourFigures& f) { return f.hourly.d1; }},
        {"previous_distance_km", [](const HourFigures& f) { return f.hourly.d2; }},
        {"geocentric_velocity_kmh", [](const HourFigures& f) { return f.geocentricVelocityKmh; }},
        {"acceleration_m_s2", [](const HourFigures& f) { return f.hourly.acceleration; }},
        {"corrected_distance_km", [](const HourFigures& f) { return f.hourly.s1; }},
        {"corrected_distance_later_km", [](const HourFigures& f) { return f.hourly.s2; }},
        {"corrected_velocity_kmh", [](const HourFigures& f) { return f.hourly.corrected; }},
        {"doppler_velocity_kmh", [](const HourFigures& f) { return f.dopplerVelocityKmh; }},
    };
    for (const auto& [name, get] : values) {
      // get is copied into the column, so the cell does not depend on the table of values it came
      // from.
      columns.push_back({name, [&pass, get = get](std::size_t s, std::size_t r) { return ShortestText(get(pass(s, r))); }});
    }
    if (!w.trueSky.empty()) {
      columns.push_back({"true_sky_topocentric_kmh",
                         [&w](std::size_t s, std::size_t r) { return ShortestText(w.trueSky[s][r].topocentricKmh); }});
      columns.push_back({"true_sky_geocentric_kmh",
                         [&w](std::size_t s, std::size_t r) { return ShortestText(w.trueSky[s][r].geocentricKmh); }});
    }
    if (!w.matched.empty()) {
      // Written as 1 or 0, so an unmatched hour still has a value in its field.
      columns.push_back({"match", [&](std::size_t, std::size_t r) { return std::string(w.matched[r] ? "1" : "0"); }});
    }
    return CsvTable(columns, w.PassCount(), w.sites.size());
  }
  // Filled completely before any column is called, since the cells index it by site and day.
  std::vector<std::vector<DaySummary>> days(w.sites.size());
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    for (std::size_t r = 0; r < w.dates.size(); ++r) days[s].push_back(SummarizeDay(w.passes[s], r));
  }
  std::vector<CsvColumn> columns = {
      {"date", [&](std::size_t, std::size_t r) { return IsoDateText(w.dates[r]); }},
  };
  // A day's zone meridian is that of its first pass; a change of the zone clock later in the day
  // shows from the next row on.
  for (CsvColumn& c : SiteCsvColumns(w, 24)) columns.push_back(std::move(c));
  const std::vector<std::pair<const char*, std::function<std::string(const DaySummary&)>>> values = {
      {"sun_distance_au", [](const DaySummary& d) { return ShortestText(d.midnight->sunDistanceAu); }},
      {"sun_declination_deg", [](const DaySummary& d) { return ShortestText(d.midnight->sunDeclinationDeg); }},
      {"geocentric_velocity_kmh", [](const DaySummary& d) { return ShortestText(d.midnight->geocentricVelocityKmh); }},
      {"doppler_lowest_kmh", [](const DaySummary& d) { return ShortestText(d.lowestKmh); }},
      {"doppler_lowest_hour", [](const DaySummary& d) { return HourCell(d.lowestHour); }},
      {"doppler_highest_kmh", [](const DaySummary& d) { return ShortestText(d.highestKmh); }},
      {"doppler_highest_hour", [](const DaySummary& d) { return HourCell(d.highestHour); }},
  };
  for (const auto& [name, get] : values) {
    columns.push_back({name, [&days, get = get](std::size_t s, std::size_t r) { return get(days[s][r]); }});
  }
  // Has to outlive the if below, because the columns added there refer to it when the table is
  // written.
  std::vector<std::vector<TrueSkyDaySummary>> sky(w.trueSky.size());
  if (!w.trueSky.empty()) {
    for (std::size_t s = 0; s < w.sites.size(); ++s) {
      for (std::size_t r = 0; r < w.dates.size(); ++r) sky[s].push_back(SummarizeTrueSkyDay(w.trueSky[s], r));
    }
    const std::vector<std::pair<const char*, std::function<std::string(const TrueSkyDaySummary&)>>> skyValues = {
        {"true_sky_geocentric_kmh", [](const TrueSkyDaySummary& d) { return ShortestText(d.geocentricKmh); }},
        {"true_sky_topocentric_lowest_kmh", [](const TrueSkyDaySummary& d) { return ShortestText(d.lowestKmh); }},
        {"true_sky_topocentric_lowest_hour", [](const TrueSkyDaySummary& d) { return HourCell(d.lowestHour); }},
        {"true_sky_topocentric_highest_kmh", [](const TrueSkyDaySummary& d) { return ShortestText(d.highestKmh); }},
        {"true_sky_topocentric_highest_hour", [](const TrueSkyDaySummary& d) { return HourCell(d.highestHour); }},
    };
    for (const auto& [name, get] : skyValues) {
      columns.push_back({name, [&sky, get = get](std::size_t s, std::size_t r) { return get(sky[s][r]); }});
    }
  }
  if (!w.matched.empty()) {
    // One count for the day over all sites, so it is the same on each site's line.
    columns.push_back({"matched_hours", [&](std::size_t, std::size_t r) { return std::to_string(w.MatchedHoursOfDay(r)); }});
  }
  return CsvTable(columns, w.dates.size(), w.sites.size());
}

}  // namespace heliovel
