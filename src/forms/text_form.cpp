/*
 * Turns a window of computed figures into fixed-width text in two stages. The TextPrintout
 * constructor goes through the window's runs once, turns rows into cell strings, measures them and
 * spools them; the columns are then widened, wide blocks cut and the bands laid out. WriteBandRows
 * later reads the spool again for one band at a time and pads the cells. Both stages share the
 * numbering of a row's cells, fixed by the table's order, so RowCells must append cells in just
 * that order. WriteText and PrintPages add headings, summary and page breaks around those rows.
 */
#include "forms/text_form.h"

#include <algorithm>

#include "forms/text_columns.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/moon_echo.h"
#endif

namespace heliovel {
namespace {

// RowCells: the cells of row r of the run (an hour pass or instant of the scan, a day of the
// overview), in the table's order; matched: the row's match (scan) or matched hours
// (overview). A site without a pass at the row's instant has empty cells.
class RowCells {
 public:
  // A missing frequency becomes 0, which never reaches a cell because the Hz and echo columns are
  // off then. The clocks are held by reference, so the vector must outlive this object.
  RowCells(PrintoutKind kind, std::size_t sites, const Shown& shown, std::optional<double> freqMhz, double matchKmh,
           MatchKind matchOn, const std::vector<std::optional<LocalClock>>& local)
      : scan_(kind != PrintoutKind::kOverview),
        sites_(sites),
        shown_(shown),
        freqMhz_(freqMhz.value_or(0)),
        matchKmh_(matchKmh),
        matchOn_(matchOn),
        local_(local),
        doppler_(sites) {}

  // A scan day counts 24 rows even when passes are missing, which lets r / 24 and r % 24 give day
  // and hour.
  std::size_t Rows(const RunView& v) const { return scan_ ? 24 * v.days : v.days; }

  // Fill: the cells of row r; gives the matched hours of the row.
  int Fill(const RunView& v, std::size_t r, std::vector<std::string>& cells) {
    // The caller reuses one vector for all its rows, so the last row's cells must go before new
    // ones are appended.
    cells.clear();
    if (scan_) return FillScan(v, r, cells);
    return FillOverview(v, r, cells);
  }

 private:
  // Velocity: the cell of a velocity (km/h) and, with Hz columns, of its shift.
  void Velocity(std::vector<std::string>& cells, double kmh) const {
    cells.push_back(VelocityCell(kmh));
    if (shown_.hz) cells.push_back(HzCell(DopplerShiftHz(freqMhz_, kmh)));
  }
  // VelocityOrEmpty: the same, or empty cells where the figure is not one of the row's.
  void VelocityOrEmpty(std::vector<std::string>& cells, bool known, double kmh) const {
    if (known) {
      Velocity(cells, kmh);
    } else {
      // Adds as many empty strings as Velocity would have added cells; with a different number,
      // all later cells of the row would fall under the wrong columns.
      cells.resize(cells.size() + (shown_.hz ? 2 : 1));
    }
  }
  // SkyDayCells: a real-sky day's cells (the true sky's or the Moon's): the geocentric change at
  // 00:00 (empty without a pass then), the lowest and highest topocentric ones with their hours.
  template <class DaySky>
  void SkyDayCells(std::vector<std::string>& cells, bool midnight, const DaySky& d) const {
    // Five cells in all, or eight with Hz columns, whether or not there is a midnight pass: the
    // three velocities double, the two hours don't.
    VelocityOrEmpty(cells, midnight, d.geocentricKmh);
    Velocity(cells, d.lowestKmh);
    cells.push_back(HourCell(d.lowestHour));
    Velocity(cells, d.highestKmh);
    cells.push_back(HourCell(d.highestHour));
  }
  // Echoes: site s's cells end with the Moon echo's: one site its own, more sites the path from
  // site 1 to s (s from the second on).
  bool Echoes(std::size_t s) const { return shown_.echo && (sites_ == 1 || s >= 1); }
  // EchoCells: the echo's path growth and shift of row r at site s (MoonEchoOf, MoonPathOf of
  // the Moon's topocentric figures); empty where site 1 has no pass.
  void EchoCells(const RunView& v, std::size_t s, std::size_t r, std::vector<std::string>& cells) const {
#ifdef HELIOVEL_HAVE_TRUESKY
    const double own = v.moon[s][r].topocentricKmh;
    // The caller has checked that site s has a pass, but not site 1, whose velocity the path also
    // needs.
    if (sites_ >= 2 && !v.rows[0][r].present) {
      // Two cells, the path and its shift, with no test of shown_.hz: the echo is shown only
      // together with the Hz columns.
      cells.resize(cells.size() + 2);
      return;
    }
    const MoonEchoFigures e =
        sites_ == 1 ? MoonEchoOf(own, freqMhz_) : MoonPathOf(v.moon[0][r].topocentricKmh, own, freqMhz_);
    cells.push_back(VelocityCell(e.pathKmh));
    cells.push_back(HzCell(e.shiftHz));
#else
    (void)v, (void)s, (void)r;  // --echo needs --moon, refused without ERFA
    cells.resize(cells.size() + 2);
#endif
  }
  // SiteScanCells: the cells of a site in a scan row: its clock's, then its velocities'.
  std::size_t SiteScanCells(std::size_t s, bool local) const {
    // Must agree with what FillScan appends for a present site, since absent sites are filled up
    // by this count. One site with a local clock, Moon, Hz and echo but no true sky has 2 + 3 + 1
    // = 6 velocities, so 2 + 2 + 6 * 2 = 16 cells. The echo counts as one velocity because its
    // path and shift make a pair like the others.
    const std::size_t velocities = 2 + (shown_.trueSky ? 2 : 0) + (shown_.moon ? 3 : 0) + (Echoes(s) ? 1 : 0);
    return (local ? 2 : 1) + 2 + velocities * (shown_.hz ? 2 : 1);
  }

  int FillScan(const RunView& v, std::size_t r, std::vector<std::string>& cells) {
    // Row 49 of a run is the third day (49 / 24 = 2 days after the first), hour 2 (49 % 24 + 1).
    cells.push_back(ProgramDateText(AddDays(v.first, static_cast<long long>(r / 24))));
    cells.push_back(HourCell(static_cast<int>(r % 24) + 1));
    bool all = true;
    for (std::size_t s = 0; s < sites_; ++s) {
      const HourFigures& f = v.passes[s][r];
      const RowPass& row = v.rows[s][r];
      if (!row.present) {
        // Blank cells hold the place of the absent site, so that the next site's cells stay in
        // their own columns.
        cells.resize(cells.size() + SiteScanCells(s, local_[s].has_value()));
        all = false;
        continue;
      }
      // When rows are paired by instant, the row's printed date and hour need not be this site's
      // own, hence a different clock text.
      cells.push_back(v.byInstant ? ZoneClockText(row) : DayHourText(row.utcSeconds));
      if (local_[s]) cells.push_back(LocalTimeText(CivilTimeAt(*local_[s], row.utcSeconds)));
      cells.push_back(DistanceCell(f.sunDistanceAu));
      cells.push_back(DeclinationCell(f.sunDeclinationDeg));
      Velocity(cells, f.geocentricVelocityKmh);
      Velocity(cells, f.dopplerVelocityKmh);
      if (shown_.trueSky) {
        Velocity(cells, v.trueSky[s][r].topocentricKmh);
        Velocity(cells, v.trueSky[s][r].geocentricKmh);
      }
      if (shown_.moon) {
        Velocity(cells, v.moon[s][r].topocentricKmh);
        Velocity(cells, v.moon[s][r].geocentricKmh);
        Velocity(cells, v.moon[s][r].moonSunKmh);
      }
      if (Echoes(s)) EchoCells(v, s, r, cells);
      doppler_[s] = v.MatchVelocityKmh(matchOn_, s, r);
    }
    // With a single site there is nothing to compare, and the row ends without a match cell.
    if (sites_ < 2) return 0;
    // all must be tested first: doppler_ keeps an earlier row's velocity for a site that has no
    // pass in this one.
    const bool matched = all && HoursMatch(doppler_.data(), sites_, matchKmh_);
    cells.push_back(matched ? "  *" : "");
    return matched ? 1 : 0;
  }

  int FillOverview(const RunView& v, std::size_t r, std::vector<std::string>& cells) {
    cells.push_back(ProgramDateText(AddDays(v.first, static_cast<long long>(r))));
    for (std::size_t s = 0; s < sites_; ++s) {
      // Day r's hours start 24 * r rows into the run, so day 2 takes rows 48 to 71.
      const DaySummary d = SummarizeRows(v.passes[s] + 24 * r, v.rows[s] + 24 * r);
      const bool midnight = d.midnight != nullptr;
      cells.push_back(midnight ? DistanceCell(d.midnight->sunDistanceAu) : std::string());
      cells.push_back(midnight ? DeclinationCell(d.midnight->sunDeclinationDeg) : std::string());
      // The inner test is needed although VelocityOrEmpty is told the same: arguments are
      // evaluated before the call, and d.midnight may be null.
      VelocityOrEmpty(cells, midnight, midnight ? d.midnight->geocentricVelocityKmh : 0);
      Velocity(cells, d.lowestKmh);
      cells.push_back(HourCell(d.lowestHour));
      Velocity(cells, d.highestKmh);
      cells.push_back(HourCell(d.highestHour));
      if (shown_.trueSky) {
        SkyDayCells(cells, midnight, SummarizeTrueSkyRows(v.trueSky[s] + 24 * r, v.rows[s] + 24 * r));
      }
      if (shown_.moon) {
        SkyDayCells(cells, midnight, SummarizeMoonRows(v.moon[s] + 24 * r, v.rows[s] + 24 * r));
      }
    }
    if (sites_ < 2) return 0;
    int n = 0;
    // Tries the day's 24 instants one by one, so the cell and the returned count are between 0 and
    // 24.
    for (std::size_t k = 0; k < 24; ++k) n += InstantMatches(v, 24 * r + k) ? 1 : 0;
    cells.push_back(n == 0 ? std::string() : std::to_string(n));
    return n;
  }

  // InstantMatches: every site has a pass at row i, and their velocities of the kind matched
  // on match.
  bool InstantMatches(const RunView& v, std::size_t i) {
    // Leaves at the first site without a pass. doppler_ is then filled only in part, but
    // HoursMatch is not reached; the next call writes it again from site 0.
    for (std::size_t s = 0; s < sites_; ++s) {
      if (!v.rows[s][i].present) return false;
      doppler_[s] = v.MatchVelocityKmh(matchOn_, s, i);
    }
    return HoursMatch(doppler_.data(), sites_, matchKmh_);
  }

  bool scan_;
  std::size_t sites_;
  Shown shown_;
  double freqMhz_;
  double matchKmh_;
  MatchKind matchOn_;
  const std::vector<std::optional<LocalClock>>& local_;
  std::vector<double> doppler_;
};

// What the first pass finds in a run.
struct RunSurvey {
  std::vector<std::size_t> widths;  // [cell] the widest cell
  std::vector<std::vector<double>> zones;
  std::vector<ApsisPass> apsides;
  // Counts matched rows in a scan but matched hours in an overview, where one day's row can add up
  // to 24.
  std::size_t matched = 0;
  std::size_t rows = 0;               // the run's rows shown
  std::vector<std::string> segments;  // [segment] their cells, for the spool
};

// AppendRunApsides: site 1's apsides among the run's present rows.
void AppendRunApsides(const RunView& v, std::vector<ApsisPass>& out) {
  // Starting from the lead velocity gives the first present row something to be compared with, so
  // a turn at the edge between two runs is not lost.
  double before = v.leadVelocityKmh.front();
  for (std::size_t i = 0; i < 24 * v.days; ++i) {
    const RowPass& row = v.rows[0][i];
    // An absent row leaves before as it is, so the comparison goes across the gap to the last
    // present row.
    if (!row.present) continue;
    const double now = v.passes[0][i].geocentricVelocityKmh;
    AppendApsides(out, before, now, row.date, row.k);
    before = now;
  }
}

// LayOutFacts: the layout's title, site lines, notes, bands and summary, from the facts the
// first pass completed and the widened table.
TextLayout LayOutFacts(const PrintoutFacts& facts, const Table& table) {
  TextLayout layout;
  layout.title = PrintoutTitle(facts);
  for (std::size_t s = 0; s < facts.sites.size(); ++s) {
    for (std::string& l : SiteLines(facts, s)) layout.siteLines.push_back(std::move(l));
  }
  for (const std::string& para : PrintoutNotes(facts)) {
    for (std::string& l : Wrapped(para)) layout.notes.push_back(std::move(l));
  }
  // Bands are filled by column width, so the table must already be widened and its wide blocks
  // cut.
  layout.bands = LayOutBands(table);
  layout.summary = MatchSummary(facts);
  layout.spanDays = SpanDayLines(facts);
  return layout;
}

}  // namespace

TextPrintout::TextPrintout(const WindowSource& source, const PrintoutSubject& subject, std::optional<RowPick> pick,
                           std::optional<SpanTally> spans)
    : source_(source), pick_(std::move(pick)) {
  // Comes first, because the lines below add the window's facts to it and narrow the echo flag it
  // brought.
  static_cast<PrintoutSubject&>(facts_) = subject;
  facts_.spans = std::move(spans);
  const std::size_t sites = source.sites().size();
  const PrintoutKind kind = subject.kind;
  const std::optional<double>& freqMhz = subject.freqMhz;
  facts_.first = source.first();
  facts_.last = source.last();
  facts_.sites = source.sites();
  // One list for each site must exist before the pass, which adds meridians by site index.
  facts_.zones.resize(sites);
  facts_.matchKmh = source.matchKmh();
  facts_.trueSky = source.HasTrueSky();
  facts_.rate = source.rate();
  facts_.moon = source.HasMoon();
  facts_.matchOn = source.matchOn();
  if (pick_) facts_.nowUtcSeconds = pick_->utcSeconds;
  facts_.passCount = 24 * source.DayCount();
  facts_.byInstant = source.PairsByInstant();
  local_ = LocalClocks(subject.siteSpecs, sites);
  facts_.localTime = AnyLocalClock(local_);
  // The echo stays on only with Moon figures, a frequency and a table that isn't an overview. This
  // is settled before Shown is built, so that the columns and the notes see the same answer.
  facts_.echo = facts_.echo && facts_.moon && freqMhz.has_value() && kind != PrintoutKind::kOverview;
  const Shown shown{facts_.trueSky, facts_.moon, freqMhz.has_value(), facts_.echo};
  table_ = kind == PrintoutKind::kOverview ? OverviewTable(sites, shown, facts_.byInstant)
                                           : ScanTable(sites, shown, facts_.byInstant, local_);

  // Taken before SplitWideBlocks can raise the number of blocks: the spool is written by these
  // segments and must be read by the same ones.
  segmentCells_ = Segments();
  spool_ = std::make_unique<RowSpool>();
  // While a run is computed its results go only to its slot; the second function merges them into
  // widths, facts_ and spool_.
  std::vector<RunSurvey> slots(source.Slots());
  std::vector<std::size_t> widths(CellCount(table_), 0);
  source.ForEachRun(
      [&](const RunView& v, std::size_t slot) {
        RunSurvey& out = slots[slot];
        // A run may arrive in several parts, and a slot may still hold an earlier run. Clearing at
        // part 0 alone drops the old results and lets the later parts add to the first.
        if (v.partOfRun == 0) {
          out.widths.assign(widths.size(), 0);
          out.zones.assign(sites, {});
          out.apsides.clear();
          out.matched = 0;
          out.rows = 0;
          out.segments.assign(segmentCells_.size(), {});
        }
        // Made anew for each call because it carries scratch velocities, which calls working in
        // different slots must not share.
        RowCells cells(kind, sites, shown, facts_.freqMhz, facts_.matchKmh, facts_.matchOn, local_);
        std::vector<std::string> row;
        const std::size_t rows = cells.Rows(v);
        for (std::size_t r = 0; r < rows; ++r) {
          // Rows left out by the pick are skipped before Fill, so they neither widen a column nor
          // count as matched.
          if (!Shows(v, r)) continue;
          out.matched += static_cast<std::size_t>(cells.Fill(v, r, row));
          for (std::size_t c = 0; c < row.size(); ++c) out.widths[c] = std::max(out.widths[c], row[c].size());
          // Cells are stored one after another, row by row, in the order segmentCells_ lists them;
          // WriteBandRows depends on that order to read them back.
          for (std::size_t k = 0; k < segmentCells_.size(); ++k) {
            for (std::size_t c : segmentCells_[k]) AppendSpoolCell(out.segments[k], row[c]);
          }
          ++out.rows;
        }
        for (std::size_t s = 0; s < sites; ++s) {
          for (std::size_t i = 0; i < 24 * v.days; ++i) {
            if (!v.rows[s][i].present) continue;
            // Asks about this site's own pass, not the row: with a pick, sites can have different
            // passes. The pass number counts from the window's start, so with firstDay 10, i = 5
            // is pass 245.
            if (!pick_ || pick_->Shows(s, 24 * v.firstDay + i)) AddZone(out.zones[s], v.passes[s][i].zoneMeridianDeg);
          }
        }
        // The apsides of a window, not of one instant's rows.
        if (!pick_) AppendRunApsides(v, out.apsides);
      },
      [&](std::size_t, std::size_t slot) {
        const RunSurvey& in = slots[slot];
        // A column's width must hold for the whole window, so the widest cell of all runs is kept.
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], in.widths[c]);
        for (std::size_t s = 0; s < sites; ++s) {
          for (double z : in.zones[s]) AddZone(facts_.zones[s], z);
        }
        facts_.apsides.insert(facts_.apsides.end(), in.apsides.begin(), in.apsides.end());
        facts_.matchedCount += in.matched;
        spool_->AppendRun(in.rows, in.segments);
        return true;
      });
  // The order matters: blocks are cut by their final widths, and the layout needs both the cut
  // table and the facts completed by the pass.
  Widen(table_, widths);
  SplitWideBlocks(table_);
  layout_ = LayOutFacts(facts_, table_);
}

// PrintPages finds the last page by this count, so it must equal the number of rows WriteBandRows
// delivers.
std::size_t TextPrintout::RowCount() const {
  if (pick_) {
    // Sorts a copy, since the pick's list is indexed by site. Sites sharing a pass share a row:
    // passes 30, 31 and 30 give two rows.
    std::vector<std::size_t> passes = pick_->passOfSite;
    std::sort(passes.begin(), passes.end());
    return static_cast<std::size_t>(std::unique(passes.begin(), passes.end()) - passes.begin());
  }
  return facts_.kind == PrintoutKind::kOverview ? source_.DayCount() : 24 * source_.DayCount();
}

bool TextPrintout::Shows(const RunView& v, std::size_t r) const {
  // r counts from the run's start and the pick from the window's, so the hours of the days before
  // are added. This holds for hourly rows, not for an overview's days.
  return !pick_ || pick_->ShowsRow(24 * v.firstDay + r);
}

// With 2 lead columns, two blocks of 5 and 1 match column, segment 0 holds cells 0, 1 and 12,
// segment 1 cells 2 to 6 and segment 2 cells 7 to 11.
std::vector<std::vector<std::size_t>> TextPrintout::Segments() const {
  std::vector<std::vector<std::size_t>> segments(1 + table_.blocks.size());
  std::size_t c = 0;
  for (; c < table_.lead.size(); ++c) segments[0].push_back(c);
  for (std::size_t b = 0; b < table_.blocks.size(); ++b) {
    for (std::size_t i = 0; i < table_.blocks[b].columns.size(); ++i) segments[1 + b].push_back(c++);
  }
  for (std::size_t i = 0; i < table_.match.size(); ++i) segments[0].push_back(c++);
  return segments;
}

bool TextPrintout::WriteBandRows(std::size_t band, const TextPut& put) const {
  const TableBand& b = layout_.bands[band];
  // The band's cells, in the order of the row (wide blocks cut keep it).
  std::size_t from = table_.lead.size();
  // table_ now has the cut blocks, but cutting moves no cell, so these sums still give positions
  // in the spooled row.
  for (std::size_t i = 0; i < b.firstBlock; ++i) from += table_.blocks[i].columns.size();
  std::size_t to = from;
  for (std::size_t i = b.firstBlock; i < b.endBlock; ++i) to += table_.blocks[i].columns.size();
  std::vector<bool> wanted(segmentCells_.size(), false);
  // The lead and match columns are repeated in each band.
  wanted[0] = true;
  for (std::size_t k = 1; k < segmentCells_.size(); ++k) {
    const std::vector<std::size_t>& cells = segmentCells_[k];
    // Takes a segment that overlaps cells from up to, but not including, to. If a block of cells 2
    // to 17 was cut at 10, the band with 10 to 17 still reads the whole segment.
    wanted[k] = !cells.empty() && cells.front() < to && cells.back() >= from;
  }
  std::vector<std::size_t> read;  // the wanted segments, in order
  for (std::size_t k = 0; k < wanted.size(); ++k) {
    if (wanted[k]) read.push_back(k);
  }
  std::vector<std::string> row(CellCount(table_));
  std::vector<std::size_t> at(segmentCells_.size());
  std::string text;
  return spool_->ReadRuns(wanted, [&](std::size_t rows, const std::vector<std::string>& segments) {
    text.clear();
    // Each run brings its own segments, so reading starts again at their beginning.
    at.assign(at.size(), 0);
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t k : read) {
        // Cells outside the band are read as well, because the next one can be found only by
        // passing over those before it. AppendBandRow then ignores them.
        for (std::size_t c : segmentCells_[k]) row[c].assign(NextSpoolCell(segments[k], at[k]));
      }
      AppendBandRow(text, table_, b, row);
    }
    return put(text);
  });
}

bool WriteText(const TextPrintout& t, const TextPut& put) {
  const TextLayout& l = t.Layout();
  std::string front = l.title + "\n\n";
  for (const std::string& line : l.siteLines) front += line + "\n";
  front += "\n";
  for (const std::string& line : l.notes) front += line + "\n";
  if (!put(front)) return false;
  for (std::size_t b = 0; b < l.bands.size(); ++b) {
    const TableBand& band = l.bands[b];
    std::string heading = "\n" + band.label + "\n";
    if (!band.kinds.empty()) heading += band.kinds + "\n";
    heading += band.head1 + "\n" + band.head2 + "\n";
    // The heading must go out before its rows, and a failed put ends the writing at once.
    if (!put(heading) || !t.WriteBandRows(b, put)) return false;
  }
  if (!l.summary.empty() && !put("\n" + l.summary + "\n")) return false;
  std::string days;
  for (const std::string& line : l.spanDays) days += line + "\n";
  if (!days.empty() && !put("\n" + days)) return false;
  return true;
}

void PrintPages(Printer& printer, const TextPrintout& t, std::string_view runDate) {
  const TextLayout& l = t.Layout();
  const std::size_t rows = t.RowCount();
  auto print = [&](std::string_view line) {
    printer.PrintText(line);
    printer.EndLine();
  };
  auto header = [&](const TableBand& band) {
    print(l.title);
    print(std::string("Program Run Date: ") + std::string(runDate));
    for (const std::string& line : l.siteLines) print(line);
    print("");
    print(band.label);
    if (!band.kinds.empty()) print(band.kinds);
    print(band.head1);
    print(band.head2);
    print("");
  };
  for (std::size_t b = 0; b < l.bands.size(); ++b) {
    const TableBand& band = l.bands[b];
    const bool lastBand = b + 1 == l.bands.size();
    // Counted anew for each band, so a band starts on a fresh page.
    std::size_t row = 0;
    t.WriteBandRows(b, [&](std::string_view text) {
      for (std::size_t at = 0; at < text.size();) {
        // A newline is always found, because WriteBandRows ends each row with one and hands over
        // whole rows.
        const std::size_t end = text.find('\n', at);
        if (row % kRowsPerPage == 0) header(band);
        print(text.substr(at, end - at));
        at = end + 1;
        ++row;
        // With 100 rows and 48 to a page, pages end after rows 48, 96 and 100. With 96 rows the
        // last one meets both conditions but still ends just one page.
        if (row % kRowsPerPage == 0 || row == rows) {
          // The summary and the span lines go before the form feed, so they stay on the last page
          // beneath its rows.
          if (lastBand && row == rows && !l.summary.empty()) {
            print("");
            print(l.summary);
          }
          if (lastBand && row == rows && !l.spanDays.empty()) {
            print("");
            for (const std::string& line : l.spanDays) print(line);
          }
          print(HardcopyFormFeed());
        }
      }
      return true;
    });
  }
  printer.Flush();
}

TextLayout LayOutText(const Printout& p) {
  // Must be declared before the TextPrintout, which keeps a reference to it.
  const WindowSource source(p.figures);
  const TextPrintout t(source, p);
  TextLayout l = t.Layout();
  for (std::size_t b = 0; b < l.bands.size(); ++b) {
    t.WriteBandRows(b, [&](std::string_view text) {
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        // Copied into a string, as the text view refers to a buffer that is overwritten for the
        // next run.
        l.bands[b].rows.emplace_back(text.substr(at, end - at));
        at = end + 1;
      }
      return true;
    });
  }
  return l;
}

std::string TextForm(const Printout& p) {
  const WindowSource source(p.figures);
  const TextPrintout t(source, p);
  std::string out;
  // This put never refuses, so the result of WriteText needs no check.
  WriteText(t, [&](std::string_view text) {
    out += text;
    return true;
  });
  return out;
}

void PrintPages(Printer& printer, const Printout& p, std::string_view runDate) {
  const WindowSource source(p.figures);
  const TextPrintout t(source, p);
  PrintPages(printer, t, runDate);
}

}  // namespace heliovel
