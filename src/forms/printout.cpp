/*
 * Puts a printout's figures and facts into words: the table's cells, the site lines, the title,
 * the notes and the summaries of matches. FactsOf draws the facts from a printout held in memory,
 * and the functions for titles and notes take just these facts, not the rows. PrintoutNotes
 * returns whole paragraphs in reading order and leaves breaking them into lines to its caller. The
 * cells drop the blank that NumberText can put first, and numbers inside sentences go through the
 * same NumberWord.
 */
#include "forms/printout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "doppler/hardcopy.h"
#include "doppler/velocity.h"
#include "forms/text_table.h"

namespace heliovel {

// Drops one leading blank, if there is one; a minus sign stays.
std::string NumberWord(double v, Precision precision) {
  std::string t = NumberText(v, precision);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

// The distance is written in single precision, unlike VelocityCell, which leaves the precision at
// its default.
std::string DistanceCell(double au) { return NumberWord(HardcopyDistance(au), Precision::kSingle); }
std::string DeclinationCell(double deg) { return HardcopyDeclinationText(deg); }
std::string VelocityCell(double kmh) { return NumberWord(HardcopyVelocity(kmh)); }
std::string HourCell(int k) { return std::string(HourLabel(k)); }

std::string HzCell(double hz) {
  // NaN and the infinities are answered first, so to_chars below meets finite values alone.
  if (std::isnan(hz)) return "NaN";
  if (std::isinf(hz)) return hz < 0 ? "-Inf" : "Inf";
  char buf[400];  // a double's integer part has at most 309 digits
  const auto result = std::to_chars(buf, buf + sizeof buf, hz, std::chars_format::fixed, 1);
  std::string text(buf, result.ptr);
  // A small negative shift such as -0.04 rounds to "-0.0"; its sign is dropped.
  return text == "-0.0" ? "0.0" : text;
}

std::string SiteName(std::size_t index) { return "SITE " + std::to_string(index + 1); }

// The sign becomes a word: -75 gives the text of 75 followed by negative. Zero counts as positive.
std::string HemisphereWord(double deg, const char* positive, const char* negative) {
  return deg < 0 ? NumberWord(-deg) + negative : NumberWord(deg) + positive;
}

// The window must hold at least one day, since front and back of an empty list are undefined.
PrintoutFacts FactsOf(const Printout& p) {
  const WindowFigures& w = p.figures;
  PrintoutFacts f;
  // Copies the part that both types have in common, their base PrintoutSubject; the members set
  // below come from the figures.
  static_cast<PrintoutSubject&>(f) = p;
  f.first = w.dates.front();
  f.last = w.dates.back();
  f.sites = w.sites;
  // One list for each site, made before the loop fills them by index; a site without passes keeps
  // an empty one.
  f.zones.resize(w.sites.size());
  for (std::size_t s = 0; s < w.sites.size(); ++s) {
    for (const HourFigures& h : w.passes[s]) AddZone(f.zones[s], h.zoneMeridianDeg);
  }
  f.matchKmh = w.matchKmh;
  // The figures carry no flag for the real sky: a list that is not empty means that it was
  // computed.
  f.trueSky = !w.trueSky.empty();
  f.moon = !w.moon.empty();
  f.rate = w.rate;
  f.matchOn = w.matchOn;
  f.apsides = w.apsides;
  f.matchedCount = w.MatchedCount();
  f.passCount = w.PassCount();
  for (const SiteSpec& given : p.siteSpecs) f.localTime = f.localTime || !given.zone.empty();
  return f;
}

// Keeps zones ascending and free of duplicates: adding 75, 60 and 75 leaves 60, 75. SiteLines
// relies on this order to tell the two meridians apart. Values are compared exactly, so two that
// differ in the last bit both stay.
void AddZone(std::vector<double>& zones, double deg) {
  const auto at = std::lower_bound(zones.begin(), zones.end(), deg);
  if (at == zones.end() || *at != deg) zones.insert(at, deg);
}

std::vector<std::string> SiteLines(const PrintoutFacts& p, std::size_t s) {
  const ObserverSite& site = p.sites[s];
  // siteSpecs may be shorter than the list of sites; a site beyond its end has no name and no time
  // zone.
  const SiteSpec* given = s < p.siteSpecs.size() ? &p.siteSpecs[s] : nullptr;
  const std::vector<double>& zones = p.zones[s];
  // North and west, as the dialogue takes them, keep their bare numbers.
  const std::string name =
      given != nullptr && !given->name.empty() ? SiteName(s) + " (" + given->name + ")" : SiteName(s);
  std::string line = name + ": LAT " + HemisphereWord(site.latitudeDeg, "", " S") + "  LONG " +
                     HemisphereWord(site.longitudeDeg, "", " E") + "  ELEV " + NumberWord(site.elevationFeet) + " FT";
  std::vector<std::string> lines;
  if (zones.empty()) {
    lines.push_back(line);
  } else {
    // Degrees west are positive, so the largest meridian is the standard one and the smallest that
    // of daylight time, when the clock is further ahead: 60 and 75 give 75 W with 60 W in daylight
    // time. East it holds as well: of -15 and -30, -30 is the daylight one.
    std::string zone = "ZONE MERIDIAN " + HemisphereWord(*zones.rbegin(), " W", " E");
    if (zones.size() > 1) zone += " (DAYLIGHT TIME " + HemisphereWord(*zones.begin(), " W", " E") + ")";
    // The zone goes on the same line if it fits in kTextWidth with the two blanks between them;
    // otherwise it gets an indented line of its own.
    if (line.size() + 2 + zone.size() <= kTextWidth) {
      lines.push_back(line + "  " + zone);
    } else {
      lines.push_back(line);
      lines.push_back("        " + zone);
    }
  }
  if (given != nullptr && !given->zone.empty())
    lines.push_back("        TIME ZONE " + given->zone + " (real local time)");
  return lines;
}

std::string ApsisName(Apsis kind) { return kind == Apsis::kPerihelion ? "perihelion" : "aphelion"; }

std::string ApsisText(const ApsisPass& a) { return ProgramDateText(a.date) + " " + HourCell(a.hour); }

namespace {

// UtcInstantText: "2026-12-22 12:00:00 UTC".
std::string UtcInstantText(long long utcSeconds) {
  // Rounds down, so that an instant before 1970 falls on the right day: -1 gives day -1 and second
  // 86399, which is 23:59:59 on 1969-12-31.
  const long long days = utcSeconds >= 0 ? utcSeconds / 86400 : -((-utcSeconds + 86399) / 86400);
  const long long second = utcSeconds - 86400 * days;
  // Room for any long long, though second lies in 0..86399.
  char clock[64];
  std::snprintf(clock, sizeof clock, " %02lld:%02lld:%02lld UTC", second / 3600, second / 60 % 60, second % 60);
  return IsoDateText(FromDaysSinceEpoch(days)) + clock;
}

}  // namespace

std::string PrintoutTitle(const PrintoutFacts& p) {
  // The title of kNow names an instant instead of a range of days; without nowUtcSeconds it shows
  // the start of 1970.
  if (p.kind == PrintoutKind::kNow)
    return "HELIOVEL   Now: the hour running at " + UtcInstantText(p.nowUtcSeconds.value_or(0));
  return std::string(p.kind == PrintoutKind::kScan ? "HELIOVEL   Printout #2: Hourly Doppler Scan, "
                                                   : "HELIOVEL   Printout #1: Daily Doppler Overview, ") +
         ProgramDateText(p.first) + " to " + ProgramDateText(p.last);
}

namespace {

// RealCentreNote: where a window centred on the real apsis is centred, and where the classic
// model places the same apsis (classic: none found in the year).
std::string RealCentreNote(const RealApsisTime& real, const std::optional<ApsisPass>& classic) {
  char utc[16];
  std::snprintf(utc, sizeof utc, " %02d:%02d UTC", real.hour, real.minute);
  const std::string name = ApsisName(real.kind);
  std::string note = "Centred on the UTC date of the " + name + " of " + std::to_string(real.utcDate.year);
  // Replaces the opening rather than adding to it; the instant that follows fits both openings.
  if (!real.insideYear) note = "The year holds no " + name + "; centred on the UTC date of the nearest one";
  note += ", the Earth's centre " + std::string(real.kind == Apsis::kPerihelion ? "nearest to" : "farthest from") +
          " the Sun in the true sky (ERFA): " + IsoDateText(real.utcDate) + utc + ".";
  // Left out when the classic model has no such apsis to compare with.
  if (classic) {
    note += " This program's Sun model places it at " + ApsisText(*classic) +
            " of site 1's zone clock, where site 1's geocentric velocity changes sign.";
  }
  return note;
}

// PairingNote: how the scan's rows and hours are paired, and what the clock columns show.
std::string PairingNote(const PrintoutFacts& p) {
  std::string note;
  // Pairing by instant is tested before the number of sites, so even a single site gets this text
  // when it is on.
  if (p.byInstant) {
    note =
        "Rows are paired at the same UTC instant: DATE and HOUR are UTC, and ZONE CLOCK is the day of the month and "
        "hour of each site's own zone clock whose pass is shown. Where the classic daylight-saving shift repeats an "
        "instant, the first of its passes is shown; where it skips one, that site's cells are empty.";
  } else if (p.sites.size() >= 2) {
    note =
        "Rows pair each site's own zone clock hour; UTC is the day of the month and hour of each site's pass in "
        "UTC.";
  } else {
    note = "Hours are the site's zone clock; UTC is the day of the month and hour of the row in UTC.";
  }
  if (p.localTime) note += " LOCAL TIME is the instant's civil date and time in the site's time zone.";
  return note;
}

}  // namespace

namespace {

// MoonNote: what the Moon columns are.
std::string MoonNote(bool scan) {
  return std::string(
             "MOON (REAL SKY) is the real sky's Moon, which the classic model does not have, from the IAU's "
             "standard routines (ERFA: the Moon from eraMoon98, the Sun from eraEpv00), over the same hour as "
             "the TRUE SKY figures: ") +
         (scan ? "over the row's hour to the next, TOPOC. VEL. the change of the site's distance to the Moon, GEOC. "
                 "VEL. that of the Earth's centre's and MOON-SUN VEL. that of the Moon-Sun distance"
               : "GEOC. VEL. the change of the Earth's centre's distance to the Moon over 00:00 to 01:00, and the "
                 "day's LOWEST and HIGHEST TOPOC. change of the site's distance to the Moon, each at the hour it "
                 "begins") +
         "; Km/Hr, positive while the distance grows, cut down to whole numbers.";
}

// FreqNote: what the Hz columns are.
std::string FreqNote(double freqMhz) {
  // The text gives the formula with the frequency filled in. At 100 MHz a velocity of 3600 Km/Hr
  // is 1 km/s, and the shift is -(1e8) * 1 / 299792.458, or -333.6 Hz.
  const std::string f = NumberWord(freqMhz);
  return "Hz beside a velocity v (Km/Hr) is the Doppler shift of a signal of " + f + " MHz: -(" + f +
         " * 1e6) * (v / 3600) / 299792.458, from v before it is cut, rounded to one decimal; negative while the "
         "distance grows.";
}

// MatchedWhat: the velocities that MATCH compares.
std::string MatchedWhat(MatchKind kind) {
  switch (kind) {
    case MatchKind::kTrueSky:
      return "the TRUE SKY TOPOC. changes";
    case MatchKind::kMoon:
      return "the MOON (REAL SKY) TOPOC. changes";
    case MatchKind::kDoppler:
      break;
  }
  return "the Doppler velocities";
}

}  // namespace

std::vector<std::string> PrintoutNotes(const PrintoutFacts& p) {
  // kNow counts as a scan here, because its row is one of the hourly scan's.
  const bool scan = p.kind != PrintoutKind::kOverview;
  std::vector<std::string> paragraphs;
  if (p.kind == PrintoutKind::kNow) {
    paragraphs.push_back("The hour running at " + UtcInstantText(p.nowUtcSeconds.value_or(0)) +
                         (p.byInstant
                              ? ": the hourly scan's row of the UTC hour that holds this instant."
                              : ": the hourly scan's row of the site's zone clock hour that holds this instant."));
  }
  if (scan) {
    paragraphs.push_back(
        "Each row is the interactive program's hour pass of that date and hour. The computation starts one day "
        "before the window, so every row has a real previous hour. " +
        PairingNote(p) +
        " GEOC. VEL. "
        "is the geocentric separation velocity, DOPP. VEL. the Doppler velocity, both in Km/Hr and cut down to "
        "whole numbers; DIST. (AU) and DEC. are cut as on the hardcopy.");
  } else if (p.byInstant) {
    paragraphs.push_back(
        "Each UTC day: the Sun's distance and declination and the geocentric velocity at 00:00 UTC, and the "
        "day's lowest and highest Doppler velocity (Km/Hr, cut down to whole numbers) at their UTC hours. Rows are "
        "paired at the same UTC instant: each site's figures of an instant are those of its pass that begins "
        "then, the first one where the classic daylight-saving shift repeats an instant, none where it skips one. "
        "Computed hour by hour from the day before, as the hourly scan is.");
  } else {
    paragraphs.push_back(
        "Each day: the Sun's distance and declination and the geocentric velocity at 00:00, and the day's lowest "
        "and highest Doppler velocity (Km/Hr, cut down to whole numbers) at their zone clock hours. Computed hour "
        "by hour from the day before the window, as the hourly scan is." +
        std::string(p.sites.size() >= 2 ? " Rows pair each site's own zone clock day." : ""));
  }
  if (p.trueSky) {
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
  // Must come after the TRUE SKY paragraph and before the rate's sentence, which is added to
  // whichever of the two stands last.
  if (p.moon) paragraphs.push_back(MoonNote(scan));
  if ((p.trueSky || p.moon) && p.rate == SkyRate::kInstant) {
    // The condition ensures that the last paragraph is the Moon's or the true sky's. An earlier or
    // later place would add the sentence to another note.
    paragraphs.back() +=
        " With --rate instant each TRUE SKY and MOON figure is instead the rate of its distance at the row's "
        "instant, the start of its hour, not its change over the hour.";
  }
  if (p.echo) {
    paragraphs.push_back(
        std::string(p.sites.size() == 1
                        ? "ECHO is the Moon echo of the site's own signal, there and back: twice the MOON TOPOC. "
                          "figure"
                        : "ECHO under a site is the path of a signal from site 1 by way of the Moon to that site: "
                          "the sum of the two sites' MOON TOPOC. figures") +
        ", how fast the path grows (Km/Hr, cut down to whole numbers), and its Doppler shift in Hz.");
  }
  if (p.freqMhz) paragraphs.push_back(FreqNote(*p.freqMhz));
  // A match needs two sites to compare, so one site alone gets no such note.
  if (p.sites.size() >= 2) {
    paragraphs.push_back(std::string(scan ? "MATCH marks the hours" : "MATCH HOURS counts the hours of the day") +
                         " at which " + MatchedWhat(p.matchOn) + " of all sites lie within " + NumberWord(p.matchKmh) +
                         " Km/Hr of each other.");
  }
  if (p.spans && p.kind != PrintoutKind::kNow) paragraphs.push_back(SpanNote(p));
  // With a real apsis as the centre, p.centre is the classic model's place for it and goes into
  // the same note; alone, it is the centre itself.
  if (p.realCentre) {
    paragraphs.push_back(RealCentreNote(*p.realCentre, p.centre));
  } else if (p.centre) {
    paragraphs.push_back("Centred on the " + ApsisName(p.centre->kind) + " of " + std::to_string(p.centre->date.year) +
                         " as this program's Sun model places it.");
  }
  for (const ApsisPass& a : p.apsides) {
    std::string name = ApsisName(a.kind);
    // ApsisName gives lower case; the first letter is raised by the distance between the cases,
    // 'p' to 'P', without the locale.
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    paragraphs.push_back(name + " (SITE 1's geocentric velocity changes sign): " + ApsisText(a));
  }
  return paragraphs;
}

// Empty with fewer than two sites and for kNow. A scan with spans names their number in place of
// the band's width; an overview keeps the short form even when it has spans, as SpanDayLines lists
// them by day.
std::string MatchSummary(const PrintoutFacts& f) {
  if (f.sites.size() < 2 || f.kind == PrintoutKind::kNow) return {};
  if (f.spans && f.kind == PrintoutKind::kScan) {
    return "Matched hours: " + std::to_string(f.matchedCount) + " of " + std::to_string(f.passCount) +
           "; matched spans between the hours: " + std::to_string(f.spans->count) + " (heliovel matches)";
  }
  return "Matched hours: " + std::to_string(f.matchedCount) + " of " + std::to_string(f.passCount) +
         " (all sites within " + NumberWord(f.matchKmh) + " Km/Hr)";
}

namespace {

// "1:02:03": seconds as hours, minutes and seconds.
std::string HoursText(long long seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02d:%02d", seconds / 3600, static_cast<int>(seconds / 60 % 60),
                static_cast<int>(seconds % 60));
  return text;
}

// "10.7": seconds as minutes to a tenth, rounded, without the locale.
std::string MinutesText(long long seconds) {
  // Adding 30 before dividing by 60 rounds to the nearest tenth: 640 seconds give (6400 + 30) / 60
  // = 107 tenths, "10.7".
  const long long tenths = (seconds * 10 + 30) / 60;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

// Gives the number and total length of the spans for the notes, or an empty text when the facts
// hold no spans.
std::string SpanNote(const PrintoutFacts& f) {
  if (!f.spans) return {};
  return "Between the hours the velocities match for longer than the hours show: the window holds " +
         std::to_string(f.spans->count) + " matched spans, " + HoursText(f.spans->seconds) + " in all, during which " +
         MatchedWhat(f.matchOn) + " of all sites lie within " + NumberWord(f.matchKmh) +
         " Km/Hr of each other; heliovel matches lists them to the second.";
}

std::vector<std::string> SpanDayLines(const PrintoutFacts& f) {
  std::vector<std::string> lines;
  // Returns no lines at all, so that the heading below does not stand over an empty list.
  if (!f.spans || f.kind != PrintoutKind::kOverview || f.spans->count == 0) return lines;
  lines.push_back("Spans by UTC day of their crossing (heliovel matches; days without left out):");
  std::string line;
  CivilDate date = f.first;
  // Entry d belongs to the day d days after f.first. The date moves on in the loop's head, so a
  // day skipped by continue still advances it. daySeconds is read at the same index and must be as
  // long as dayCounts.
  for (std::size_t d = 0; d < f.spans->dayCounts.size(); ++d, date = AddDays(date, 1)) {
    if (f.spans->dayCounts[d] == 0) continue;  // the days without a span are left out
    const std::string count = std::to_string(f.spans->dayCounts[d]);
    const std::string minutes = MinutesText(f.spans->daySeconds[d]);
    // The count is set right in 3 places and the minutes in 6, so the cells line up: 4 spans of
    // 10.7 minutes give "1994-12-25  4  10.7", 19 characters. Longer numbers widen the cell.
    const std::string cell = IsoDateText(date) + std::string(count.size() < 3 ? 3 - count.size() : 0, ' ') + count +
                             std::string(minutes.size() < 6 ? 6 - minutes.size() : 0, ' ') + minutes;
    // The 4 is the gap between cells. An empty line takes its cell whatever its width, so no blank
    // line is pushed.
    if (!line.empty() && line.size() + 4 + cell.size() > kTextWidth) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : "    ") + cell;
  }
  // The last line is still open when the days run out.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace heliovel
