#pragma once
// A computed printout and its words: the title, the site lines, the notes and the summary,
// the names of sites and apsides, and the cell texts the text form shows.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "figures/kinds.h"
#include "figures/window.h"
#include "sites/site_spec.h"
#include "textio/number_text.h"

namespace heliovel {

// What a printout is of, beyond its figures: its kind, the apsis an --around window was
// centred on, the sites as given and the frequency of the shifts beside the velocities.
struct PrintoutSubject {
  PrintoutKind kind = PrintoutKind::kScan;
  std::optional<ApsisPass> centre;          // the classic apsis (site 1's zone clock), when found
  std::optional<RealApsisTime> realCentre;  // centred on the real apsis: its UTC minute
  std::vector<SiteSpec> siteSpecs;          // [site] as given, for its name and zone; may be empty
  std::optional<double> freqMhz;            // --freq: each velocity's shift in Hz beside it
  bool echo = false;                        // --echo: the Moon echo's block (a scan's, with the Moon and freqMhz)
};

// A computed printout: its kind, its figures and the apsis it was centred on (--around).
struct Printout : PrintoutSubject {
  WindowFigures figures;
};

// The matched spans of a scan's or overview's window, counted for its notes and its end
// (`heliovel matches` lists them): [day] those whose crossing falls on the window's day with
// that index (UTC days), and their length.
struct SpanTally {
  std::size_t count = 0;
  long long seconds = 0;
  std::vector<std::size_t> dayCounts;
  std::vector<long long> daySeconds;
};

// What a printout's words are made of, known before its rows are written (from a first pass
// over the window when the rows are streamed).
struct PrintoutFacts : PrintoutSubject {
  CivilDate first;
  CivilDate last;
  std::vector<ObserverSite> sites;
  std::vector<std::vector<double>> zones;  // [site] the distinct zone meridians of its passes, ascending
  double matchKmh = 10;
  bool trueSky = false;
  bool moon = false;
  SkyRate rate = SkyRate::kHour;  // the true-sky and Moon figures: over the hour or at its start
  MatchKind matchOn = MatchKind::kDoppler;
  std::optional<long long> nowUtcSeconds;  // `now`: the instant (seconds since 1970, UTC)
  std::vector<ApsisPass> apsides;          // site 1's sign changes inside the window
  std::size_t matchedCount = 0;            // with two sites or more
  std::size_t passCount = 0;               // the rows: hour passes, or UTC instants
  bool byInstant = false;                  // rows paired at the same UTC instant (else by zone clock)
  bool localTime = false;                  // some site shows its time zone's civil time
  std::optional<SpanTally> spans;          // with two sites or more and a band above 0
};

// FactsOf: the facts of a printout held in memory.
PrintoutFacts FactsOf(const Printout& p);

// AddZone: zone meridian deg among zones (ascending, each once).
void AddZone(std::vector<double>& zones, double deg);

// NumberWord: the program's number text without the blank of its sign position.
std::string NumberWord(double v, Precision precision = Precision::kDouble);

// The cells of the text form, cut as the hardcopy cuts them: DistanceCell (AU) to six
// decimals, then single precision; DeclinationCell (degrees) to five characters;
// VelocityCell (km/h) to whole km/h. HourCell: the clock label of pass k ("05:00").
std::string DistanceCell(double au);
std::string DeclinationCell(double deg);
std::string VelocityCell(double kmh);
std::string HourCell(int k);
// HzCell: a Doppler shift (Hz) to one decimal, rounded to the nearest tenth from the double's
// exact value ("-1234.5"; "0.0" for any value that rounds to zero; NaN, Inf, -Inf).
std::string HzCell(double hz);

// SiteName: "SITE 2" for index 1.
std::string SiteName(std::size_t index);
// HemisphereWord: the size of deg (degrees) with a hemisphere word: NumberWord(deg) + positive
// when deg is not below 0, NumberWord(-deg) + negative otherwise ("33.87 S" for -33.87).
std::string HemisphereWord(double deg, const char* positive, const char* negative);
// SiteLines: site s's description, "SITE 1: LAT 46  LONG 124  ELEV 0 FT  ZONE MERIDIAN 120 W
// (DAYLIGHT TIME 105 W)", on one line or, when the zone part would pass the text width, two
// (the zone on an indented second line). North latitudes and west longitudes are bare numbers
// as the dialogue shows them, south and east ones carry S and E ("LAT 33.87 S  LONG 151.21 E",
// "ZONE MERIDIAN 150 E"); a site of the sites file shows its name ("SITE 1 (home)"), and a
// site with a time zone one more line, "        TIME ZONE Europe/Berlin (real local time)".
std::vector<std::string> SiteLines(const PrintoutFacts& f, std::size_t s);
// ApsisName, ApsisText: "perihelion"; "JAN 2 1995 22:00".
std::string ApsisName(Apsis kind);
std::string ApsisText(const ApsisPass& a);

// PrintoutTitle: the first line, the printout's name and its first and last date.
std::string PrintoutTitle(const PrintoutFacts& f);
// PrintoutNotes: the paragraphs under the site lines (what the columns are, the match, the
// centre and the apsides in the window), each one unbroken text.
std::vector<std::string> PrintoutNotes(const PrintoutFacts& f);
// MatchSummary: the matched hours of the window with two sites or more, and the spans between
// them when counted; empty otherwise.
std::string MatchSummary(const PrintoutFacts& f);
// SpanNote: the notes' paragraph on the spans between the hours; empty unless counted.
std::string SpanNote(const PrintoutFacts& f);
// SpanDayLines: the overview's lines of the spans of each day that has any, after its summary;
// empty unless some were counted.
std::vector<std::string> SpanDayLines(const PrintoutFacts& f);

}  // namespace heliovel
