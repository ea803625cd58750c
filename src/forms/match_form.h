#pragma once
// The printout of the matched spans (`heliovel matches`): a row per span, in the text form for
// people (with its pages for the printer), in CSV and in JSON Lines, written as the spans come.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "doppler/observer_site.h"
#include "figures/civil_date.h"
#include "figures/kinds.h"
#include "forms/text_form.h"
#include "matches/span_finder.h"
#include "sites/local_time.h"
#include "sites/site_spec.h"

namespace heliovel {

enum class SpanForm { kText, kCsv, kJson };

// What the printout's words are made of, known before the first span.
struct MatchFacts {
  CivilDate first;
  CivilDate last;
  long long fromUtc = 0;  // the window's first instant (seconds from 1970, UTC) ...
  long long toUtc = 0;    // ... and its last
  std::vector<ObserverSite> sites;
  std::vector<std::vector<double>> zones;  // [site] the distinct zone meridians of its passes, ascending
  std::vector<SiteSpec> siteSpecs;         // [site] as given (name, zone); may be empty
  double bandKmh = 10;
  MatchKind kind = MatchKind::kDoppler;
};

class MatchForm {
 public:
  MatchForm(const MatchFacts& facts, SpanForm form);

  // The text form's lines before the rows (title, sites, notes, column heads), each without
  // its line end; HeadLines the column heads alone (for the printer's pages).
  std::vector<std::string> OpeningLines() const;
  std::vector<std::string> HeadLines() const;
  // Opening: the text before the first span (the text form's lines, the CSV's header).
  std::string Opening() const;
  // Row: one span's text (its lines ended by "\n" in the text form, CR LF in the CSV).
  std::string Row(const MatchSpan& span);
  // Closing: the text after the last span (the text form's summary).
  std::string Closing() const;
  // Summary: "Matched spans: 42, 3:21:05 in all, ..." (the text form's last line).
  std::string Summary() const;
  std::size_t Count() const { return count_; }

 private:
  std::string TextRow(const MatchSpan& span) const;
  std::string CsvRow(const MatchSpan& span) const;

  MatchFacts facts_;
  SpanForm form_;
  std::vector<std::optional<LocalClock>> local_;
  bool anyLocal_ = false;
  std::size_t count_ = 0;
  long long totalSeconds_ = 0;
};

// MatchedWhatWord: the velocities that kind compares, "the Doppler velocities" and so on.
std::string MatchedVelocities(MatchKind kind);
// DurationText: seconds as "H:MM:SS" ("0:04:47"), the hours as many digits as they need.
std::string DurationText(long long seconds);
// FixedText: v to `decimals` places, rounded, locale-free ("-123.45").
std::string FixedText(double v, int decimals);
// ZoneClockSeconds: the classic zone clock's reading at utcSeconds (seconds counted as if UTC)
// for a meridian of zoneMeridianDeg degrees west.
long long ZoneClockSeconds(long long utcSeconds, double zoneMeridianDeg);

}  // namespace heliovel
