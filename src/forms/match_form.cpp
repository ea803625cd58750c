/*
 * Writes the matched spans as text for people or as CSV, one span at a time. The caller takes
 * Opening, then Row for each span in order, then Closing. Row raises the count and the total
 * length before it formats, and the row numbers and the summary read those two members, so Summary
 * covers the spans given so far. Each form other than kText gets the CSV header and rows. The
 * local clocks are worked out once, in the constructor, and serve all rows.
 */
#include "forms/match_form.h"

#include <charconv>
#include <cmath>

#include "figures/utc_rows.h"
#include "forms/csv_form.h"
#include "forms/printout.h"
#include "forms/text_table.h"

namespace heliovel {
namespace {

// "1994-12-25 08:13:05" (with the date) or "08:13:05", of seconds counted as if UTC.
std::string ClockText(long long seconds, bool withDate) {
  // The cuts below rest on fixed places in this text: the date is its first 10 characters and the
  // time the 8 from place 11, which holds for years of four digits.
  std::string iso = UtcIsoText(seconds);  // 1994-12-25T08:13:05Z
  std::string time = iso.substr(11, 8);
  return withDate ? iso.substr(0, 10) + " " + time : time;
}

// "12-25 00:15:28": month, day and time of seconds counted as if UTC.
std::string MonthDayClock(long long seconds) {
  const std::string iso = UtcIsoText(seconds);
  return iso.substr(5, 5) + " " + iso.substr(11, 8);
}

// Rounds down before 1970 too, where plain division would round toward zero: -1 gives day -1, and
// so does -86400, while -86401 gives -2.
long long DayOf(long long seconds) { return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400); }

// A time of the row: the clock, "+N" for a later UTC day than the start's, "~" when
// interpolated.
std::string RowTime(long long t, long long start, bool interpolated) {
  std::string text = ClockText(t, false);
  // Compares calendar days, not elapsed time: a span from 23:59:50 to 00:00:10 gets +1 after 20
  // seconds.
  const long long days = DayOf(t) - DayOf(start);
  if (days > 0) text += "+" + std::to_string(days);
  if (interpolated) text += "~";
  return text;
}

std::string Padded(std::string text, std::size_t width, bool right = false) {
  // A text too long for its column is kept whole and pushes the rest of the row to the right, so
  // no digit is lost.
  if (text.size() >= width) return text;
  return right ? std::string(width - text.size(), ' ') + text : text + std::string(width - text.size(), ' ');
}

const char* CutWord(SpanCut cut) {
  switch (cut) {
    case SpanCut::kWindow:
      return "window";
    case SpanCut::kGap:
      return "gap";
    case SpanCut::kNone:
      break;
  }
  // An end that is not cut leaves its CSV field empty.
  return "";
}

std::string LocalText(const ZoneCivilTime& t) {
  std::string s;
  AppendFixedDigits(s, t.month, 2);
  s += '-';
  AppendFixedDigits(s, t.day, 2);
  s += ' ';
  AppendFixedDigits(s, t.hour, 2);
  s += ':';
  AppendFixedDigits(s, t.minute, 2);
  s += ':';
  AppendFixedDigits(s, t.second, 2);
  return s + " " + t.abbreviation;
}

}  // namespace

std::string MatchedVelocities(MatchKind kind) {
  switch (kind) {
    case MatchKind::kTrueSky:
      return "true-sky topocentric changes of the Earth-Sun range";
    case MatchKind::kMoon:
      return "topocentric changes of the Moon's distance";
    case MatchKind::kDoppler:
      break;
  }
  return "classic Doppler velocities";
}

// Takes lengths of zero or more: 3723 seconds give 1:02:03. The hours are not wrapped at 24.
std::string DurationText(long long seconds) {
  std::string text = std::to_string(seconds / 3600) + ":";
  AppendFixedDigits(text, static_cast<int>(seconds / 60 % 60), 2);
  text += ':';
  AppendFixedDigits(text, static_cast<int>(seconds % 60), 2);
  return text;
}

// Values that are not finite get the words of ShortestText. A value that rounds to zero loses its
// sign: -0.004 to two decimals is "0.00", while -0.01 keeps it because a digit other than zero is
// left.
std::string FixedText(double v, int decimals) {
  if (!std::isfinite(v)) return ShortestText(v);
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string text(buf, r.ptr);
  // No minus sign on a value that rounds to zero.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

// For 75 degrees west the clock is 75 * 240 = 18000 seconds, or 5 hours, behind UTC; a meridian
// east is negative and puts it ahead. The shift is rounded to a whole second.
long long ZoneClockSeconds(long long utcSeconds, double zoneMeridianDeg) {
  // UTC is the zone clock plus the meridian / 15 hours: 240 seconds a degree.
  return utcSeconds - std::llround(zoneMeridianDeg * 240);
}

MatchForm::MatchForm(const MatchFacts& facts, SpanForm form)
    : facts_(facts), form_(form), local_(LocalClocks(facts.siteSpecs, facts.sites.size())) {
  // One site with a time zone is enough to give every site a local time column in the CSV, so that
  // all rows have the same number of fields.
  anyLocal_ = AnyLocalClock(local_);
}

// The columns' widths: SPAN, START (and its mark), END, LENGTH, CROSSING, SPREAD.
constexpr std::size_t kSpanWidth = 4;
// The date and time take 19 characters and the "~" the last one.
constexpr std::size_t kStartWidth = 20;
// Room for "08:13:05+1~"; a span that ends ten or more days later runs over by a character.
constexpr std::size_t kEndWidth = 11;
constexpr std::size_t kLengthWidth = 8;
constexpr std::size_t kCrossingWidth = 11;
constexpr std::size_t kSpreadWidth = 9;

std::vector<std::string> MatchForm::HeadLines() const {
  const std::string first = Padded("SPAN", kSpanWidth) + "  " + Padded("START (UTC)", kStartWidth) + "  " +
                            Padded("END", kEndWidth) + "  " + Padded("LENGTH", kLengthWidth, true) + "  " +
                            Padded("CROSSING", kCrossingWidth) + "  " + Padded("SPREAD", kSpreadWidth, true);
  // The unit stands under SPREAD, the last column, so the blanks before it are the first line less
  // that column's width.
  const std::string second = std::string(first.size() - kSpreadWidth, ' ') + Padded("(KM/HR)", kSpreadWidth, true);
  return {first, second};
}

std::vector<std::string> MatchForm::OpeningLines() const {
  std::vector<std::string> lines;
  lines.push_back("HELIOVEL   Matched Spans, " + ProgramDateText(facts_.first) + " to " + ProgramDateText(facts_.last));
  lines.push_back("");
  // Just the members that SiteLines reads are filled, so that the sites are described in the same
  // words as in the other printouts. It takes zones by the site's index, so facts_.zones needs an
  // entry for each site, if an empty one.
  PrintoutFacts p;
  p.sites = facts_.sites;
  p.zones = facts_.zones;
  p.siteSpecs = facts_.siteSpecs;
  for (std::size_t s = 0; s < facts_.sites.size(); ++s) {
    for (const std::string& line : SiteLines(p, s)) lines.push_back(line);
  }
  const bool classic = facts_.kind == MatchKind::kDoppler;
  std::vector<std::string> notes;
  notes.push_back("Each row is a span of time during which the " + MatchedVelocities(facts_.kind) +
                  " of all sites lie within " + NumberWord(facts_.bandKmh) +
                  " Km/Hr of each other (the largest minus the smallest at most that): its first and last second "
                  "within that band (UTC; +1 marks a later day), its length, the crossing and the spread there "
                  "(the largest velocity minus the smallest, Km/Hr). " +
                  std::string(facts_.sites.size() == 2 ? "The crossing is the second nearest to where the two "
                                                         "sites' velocities are equal."
                                                       : "The crossing is the second of the smallest spread.") +
                  " Under each row every site's velocity at the crossing (Km/Hr, to two decimals), its classic "
                  "zone clock's time then and, where the site names a time zone, its real local time.");
  if (classic) {
    notes.push_back(
        "The classic figures exist only at each site's passes, at whole UTC hours. Between two passes each site's "
        "Doppler velocity is interpolated, a cubic through the four passes around them on the site's own pass "
        "instants (fewer next to an hour that the site's classic clock skips; such a gap is never bridged). Every "
        "end and crossing marked ~ is interpolated: to the second on those curves, not figures of the model. A "
        "span is reported only where the interpolated curves come within the band.");
  } else {
    notes.push_back(std::string(facts_.kind == MatchKind::kMoon ? "The Moon's figures" : "The true-sky figures") +
                    " are computed at any instant, each the change of the range over the hour that starts there "
                    "(ERFA). The search steps from hour to hour and looks closer wherever the sites' turn with the "
                    "Earth lets a difference come within the band, then finds each end and crossing by root "
                    "finding on the figures themselves, to the second: an end lies within the band and the second "
                    "beyond it outside.");
  }
  notes.push_back(
      "The window runs from 00:00 UTC of its first day to 00:00 UTC of the day after its last. A span that runs "
      "over its edge is cut there, one that runs into a gap of a site's passes at the gap, and says so; its "
      "length is the part inside.");
  lines.push_back("");
  for (const std::string& n : notes) {
    // The notes are written as whole paragraphs and broken into lines here.
    for (const std::string& line : Wrapped(n)) lines.push_back(line);
  }
  lines.push_back("");
  for (const std::string& h : HeadLines()) lines.push_back(h);
  return lines;
}

std::string MatchForm::Opening() const {
  if (form_ == SpanForm::kText) {
    std::string text;
    for (const std::string& line : OpeningLines()) text += line + "\n";
    return text;
  }
  // Nine columns for the span, then three for each site, or four with local times: two sites
  // without them make 15 columns. CsvRow writes its fields in this same order.
  std::string h = "span,start_utc,end_utc,length_s,start_cut,end_cut,interpolated,crossing_utc,spread_kmh";
  for (std::size_t s = 0; s < facts_.sites.size(); ++s) {
    const std::string site = "site" + std::to_string(s + 1);
    h += "," + site + "_velocity_kmh," + site + "_zone_meridian_deg," + site + "_zone_clock";
    if (anyLocal_) h += "," + site + "_local_time";
  }
  return h + "\r\n";
}

std::string MatchForm::TextRow(const MatchSpan& span) const {
  const bool i = span.interpolated;
  // Row has already counted this span, so the first one is number 1.
  std::string row = Padded(std::to_string(count_), kSpanWidth, true) + "  " +
                    Padded(ClockText(span.startUtc, true) + (i ? "~" : ""), kStartWidth) + "  " +
                    Padded(RowTime(span.endUtc, span.startUtc, i), kEndWidth) + "  " +
                    Padded(DurationText(span.LengthSeconds()), kLengthWidth, true) + "  " +
                    Padded(RowTime(span.crossingUtc, span.startUtc, i), kCrossingWidth) + "  " +
                    Padded(FixedText(span.spreadKmh, 2), kSpreadWidth, true) + "\n";
  // One line for each velocity of the span; zoneMeridianDeg is read at the same index, so it must
  // be at least as long.
  for (std::size_t s = 0; s < span.velocitiesKmh.size(); ++s) {
    // The zone clock uses the meridian that the span carries for this site, not one of
    // facts_.zones, as daylight time can change it within the window.
    std::string line = "      " + SiteName(s) + "  " + Padded(FixedText(span.velocitiesKmh[s], 2), 9, true) +
                       " KM/HR  ZONE CLOCK " +
                       MonthDayClock(ZoneClockSeconds(span.crossingUtc, span.zoneMeridianDeg[s]));
    // A site that names no time zone has no clock in local_, and its line ends with the zone
    // clock.
    if (s < local_.size() && local_[s]) line += "  LOCAL " + LocalText(CivilTimeAt(*local_[s], span.crossingUtc));
    row += line + "\n";
  }
  // Adds a line for an end that was cut and nothing for kNone; a span cut at both ends gets two
  // lines.
  auto cut = [&row](SpanCut c, const char* end) {
    if (c == SpanCut::kWindow) row += std::string("      cut at the window's ") + end + "\n";
    if (c == SpanCut::kGap) row += std::string("      cut at its ") + end + " by a gap in a site's passes\n";
  };
  cut(span.startCut, "start");
  cut(span.endCut, "end");
  return row;
}

std::string MatchForm::CsvRow(const MatchSpan& span) const {
  std::string row = std::to_string(count_) + "," + UtcIsoText(span.startUtc) + "," + UtcIsoText(span.endUtc) + "," +
                    std::to_string(span.LengthSeconds()) + "," + CutWord(span.startCut) + "," + CutWord(span.endCut) +
                    "," + (span.interpolated ? "1" : "0") + "," + UtcIsoText(span.crossingUtc) + "," +
                    ShortestText(span.spreadKmh);
  // The header has a group of columns for each site of facts_, so a span must bring one velocity
  // for each of them, in the same order. The numbers are in full here, where the text form rounds
  // to two decimals.
  for (std::size_t s = 0; s < span.velocitiesKmh.size(); ++s) {
    const double meridian = span.zoneMeridianDeg[s];
    std::string zone = UtcIsoText(ZoneClockSeconds(span.crossingUtc, meridian));
    zone.pop_back();  // the zone clock's reading: no Z
    row += "," + ShortestText(span.velocitiesKmh[s]) + "," + ShortestText(meridian) + "," + zone;
    if (anyLocal_) {
      // The comma is written even for a site without a time zone: its empty field keeps the later
      // sites under their headings.
      row += ",";
      if (s < local_.size() && local_[s]) row += IsoCivilTimeText(CivilTimeAt(*local_[s], span.crossingUtc));
    }
  }
  return row + "\r\n";
}

std::string MatchForm::Row(const MatchSpan& span) {
  // Counted before formatting, since TextRow and CsvRow print count_ as the span's number. A
  // second call for the same span would count it twice.
  ++count_;
  totalSeconds_ += span.LengthSeconds();
  return form_ == SpanForm::kText ? TextRow(span) : CsvRow(span);
}

// The share is of the whole window, whose end must lie after its start, as its length is the
// divisor. With 3600 seconds matched in a window of one day, 100 * 3600 / 86400 gives "4.17% of
// the window's 24 hours".
std::string MatchForm::Summary() const {
  const double window = static_cast<double>(facts_.toUtc - facts_.fromUtc);
  return "Matched spans: " + std::to_string(count_) + ", " + DurationText(totalSeconds_) + " in all, " +
         FixedText(100 * static_cast<double>(totalSeconds_) / window, 2) + "% of the window's " +
         std::to_string((facts_.toUtc - facts_.fromUtc) / 3600) + " hours";
}

std::string MatchForm::Closing() const {
  // The CSV ends with its last row: a summary line would be read as one more row.
  if (form_ != SpanForm::kText) return {};
  // With no span a line says so under the column heads; otherwise a blank line parts the rows from
  // the summary.
  return (count_ == 0 ? "(no span)\n\n" : "\n") + Summary() + "\n";
}

}  // namespace heliovel
