#include "forms/csv_form.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "figures/utc_rows.h"
#include "forms/csv_header.h"
#ifdef HELIOVEL_HAVE_TRUESKY
#include "truesky/moon_echo.h"
#endif

namespace heliovel {
namespace {

// Cores left to moving the bytes of a printout whose rows are quick to compute.
constexpr std::size_t kCoresForHeavyOutput = 2;

// The longest text of a double from std::to_chars (shortest form), with its comma.
constexpr std::size_t kNumberRoom = 32;

// A run's text: bytes[0, used); the string keeps its size, so that growing it fills
// each byte once and reusing it fills nothing.
struct RunText {
  std::string bytes;
  std::size_t used = 0;
  std::string_view View() const { return {bytes.data(), used}; }
};

// Bytes written through a pointer: room is made once per row, and the numbers are written
// straight into it.
class RowBuffer {
 public:
  explicit RowBuffer(RunText& out) : out_(out) {}
  // Room: a pointer with at least n bytes free after it.
  char* Room(std::size_t n) {
    if (out_.bytes.size() < out_.used + n) out_.bytes.resize(std::max(2 * out_.bytes.size(), out_.used + n));
    return out_.bytes.data() + out_.used;
  }
  // Done: the bytes up to end are the run's.
  void Done(const char* end) { out_.used = static_cast<std::size_t>(end - out_.bytes.data()); }

 private:
  RunText& out_;
};

char* Put(char* p, std::string_view text) {
  std::memcpy(p, text.data(), text.size());
  return p + text.size();
}

// NonFiniteWord: the words of the text form for a value that is not a number.
std::string_view NonFiniteWord(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Inf" : "Inf";
}

// Number: v in the shortest text that reads back to it, then a comma.
char* Number(char* p, double v) {
  p = std::isfinite(v) ? std::to_chars(p, p + kNumberRoom, v).ptr : Put(p, NonFiniteWord(v));
  *p++ = ',';
  return p;
}

// The text of the last number written from a place whose value often repeats (the zone
// meridian, the day, the declination; the previous distance is the last pass's distance):
// the same bits give the same text without forming it again.
class NumberCache {
 public:
  char* Text(char* p, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    if (!filled_ || bits != bits_) {
      filled_ = true;
      bits_ = bits;
      length_ = static_cast<std::size_t>(Number(text_, v) - text_);
    }
    std::memcpy(p, text_, length_);
    return p + length_;
  }

 private:
  bool filled_ = false;
  std::uint64_t bits_ = 0;
  std::size_t length_ = 0;
  char text_[kNumberRoom + 1];
};

// EndRow: the row's last comma becomes its CR LF.
char* EndRow(char* p) {
  p[-1] = '\r';
  *p++ = '\n';
  return p;
}

// The fields of a site that do not change from row to row: its number and place, with commas.
std::vector<std::string> SitePrefixes(const WindowSource& source) {
  std::vector<std::string> prefixes;
  for (std::size_t s = 0; s < source.sites().size(); ++s) {
    const ObserverSite& site = source.sites()[s];
    prefixes.push_back(std::to_string(s + 1) + "," + ShortestText(site.latitudeDeg) + "," +
                       ShortestText(site.longitudeDeg) + "," + ShortestText(site.elevationFeet) + ",");
  }
  return prefixes;
}

// The velocities of a row (km/h) whose shifts its _hz columns give, in their order.
// A velocity that is not a figure of the row (a 00:00 UTC without a pass) leaves its field empty.
struct RowVelocities {
  double kmh[9];
  bool known[9];
  std::size_t n = 0;
  void Add(double v, bool isKnown = true) {
    known[n] = isKnown;
    kmh[n++] = v;
  }
};

// SkyDayFields: a real-sky day's fields (the true sky's or the Moon's): the geocentric change at
// 00:00 (empty without a pass then), the lowest and highest topocentric ones with their hours;
// the three velocities also go to shifted for their Hz.
template <class DaySky>
char* SkyDayFields(char* p, bool atMidnight, const DaySky& d, RowVelocities& shifted) {
  p = atMidnight ? Number(p, d.geocentricKmh) : Put(p, ",");
  p = Number(p, d.lowestKmh);
  p = Put(p, HourLabel(d.lowestHour));
  *p++ = ',';
  p = Number(p, d.highestKmh);
  p = Put(p, HourLabel(d.highestHour));
  *p++ = ',';
  shifted.Add(d.geocentricKmh, atMidnight);
  shifted.Add(d.lowestKmh);
  shifted.Add(d.highestKmh);
  return p;
}

// Shifts: with --freq, the shift (Hz) of each of the row's velocities, with commas.
char* Shifts(char* p, const std::optional<double>& freqMhz, const RowVelocities& v) {
  if (!freqMhz) return p;
  for (std::size_t i = 0; i < v.n; ++i) {
    if (v.known[i]) {
      p = Number(p, DopplerShiftHz(*freqMhz, v.kmh[i]));
    } else {
      *p++ = ',';
    }
  }
  return p;
}

// The room a row needs: its fixed texts and its numbers.
constexpr std::size_t kRowRoom = 64 + 32 * kNumberRoom;

// The texts of a row's clock fields, each formed again only when its value changes: the
// zone-clock date, the UTC instant and, with a time zone, the civil time.
// The UTC field of the instant last written, "1996-07-05T07:00:00Z,": every site's row of an
// instant has the same, so it is formed once for them all.
class UtcField {
 public:
  std::string_view Of(long long utcSeconds) {
    if (utcSeconds != utc_ || text_.empty()) {
      utc_ = utcSeconds;
      text_ = UtcIsoText(utcSeconds);
      text_ += ',';
    }
    return text_;
  }

 private:
  long long utc_ = 0;
  std::string text_;
};

class ClockFields {
 public:
  explicit ClockFields(const std::optional<LocalClock>* local) : local_(local) {}

  // Put: "date,hour,utc,[local_time,]" of row; empty date, hour and local time where the site
  // has no pass at the instant. localColumn: the CSV has the local_time column.
  char* Put(char* p, const RowPass& row, bool localColumn, UtcField& utc) {
    if (row.present && row.date != date_) {
      date_ = row.date;
      dateText_ = IsoDateText(row.date) + ",";
    }
    if (localColumn && (row.utcSeconds != localUtc_ || localText_.empty())) {
      localUtc_ = row.utcSeconds;
      localText_ = *local_ ? IsoCivilTimeText(CivilTimeAt(**local_, localUtc_)) + "," : ",";
    }
    if (row.present) {
      p = heliovel::Put(p, dateText_);
      p = heliovel::Put(p, HourLabel(row.k));
      *p++ = ',';
    } else {
      *p++ = ',';
      *p++ = ',';
    }
    p = heliovel::Put(p, utc.Of(row.utcSeconds));
    if (localColumn) p = heliovel::Put(p, row.present ? std::string_view(localText_) : std::string_view(","));
    return p;
  }

 private:
  const std::optional<LocalClock>* local_;
  CivilDate date_;
  std::string dateText_;
  long long localUtc_ = 0;
  std::string localText_;
};

// The classic fields after the site's: zone meridian to Doppler velocity.
constexpr std::size_t kScanFigures = 12;

// RowMatch: the match field of row i of the run: '1' when every site has a pass there and
// their velocities of matchOn lie within matchKmh; velocities is scratch of a place a site.
char RowMatch(const RunView& v, std::size_t i, MatchKind matchOn, double matchKmh, std::vector<double>& velocities) {
  const std::size_t n = velocities.size();
  bool all = true;
  for (std::size_t s = 0; s < n; ++s) {
    all = all && v.rows[s][i].present;
    velocities[s] = v.MatchVelocityKmh(matchOn, s, i);
  }
  return all && HoursMatch(velocities.data(), n, matchKmh) ? '1' : '0';
}

// PutSky: site s's true-sky and Moon fields of row i where the run has them, each velocity
// also taken for its shift.
char* PutSky(char* p, const RunView& v, std::size_t s, std::size_t i, RowVelocities& shifted) {
  if (!v.trueSky.empty()) {
    p = Number(p, v.trueSky[s][i].topocentricKmh);
    p = Number(p, v.trueSky[s][i].geocentricKmh);
    shifted.Add(v.trueSky[s][i].topocentricKmh);
    shifted.Add(v.trueSky[s][i].geocentricKmh);
  }
  if (!v.moon.empty()) {
    const MoonSkyChange& m = v.moon[s][i];
    for (double kmh : {m.topocentricKmh, m.geocentricKmh, m.moonSunKmh}) {
      p = Number(p, kmh);
      shifted.Add(kmh);
    }
  }
  return p;
}

// EchoFields: the Moon echo's path growth (km/h) and shift (Hz) at freqMhz, from the Moon's
// topocentric figures of row i: one site its own echo (MoonEchoOf); more sites, on site s's
// row the path from site 1 to it (MoonPathOf), empty on site 1's and where site 1 has no pass.
char* EchoFields(char* p, const RunView& v, std::size_t s, std::size_t i, double freqMhz) {
#ifdef HELIOVEL_HAVE_TRUESKY
  const double own = v.moon[s][i].topocentricKmh;
  if (v.moon.size() >= 2 && (s == 0 || !v.rows[0][i].present)) return Put(p, ",,");
  const MoonEchoFigures e =
      v.moon.size() == 1 ? MoonEchoOf(own, freqMhz) : MoonPathOf(v.moon[0][i].topocentricKmh, own, freqMhz);
  p = Number(p, e.pathKmh);
  return Number(p, e.shiftHz);
#else
  (void)v, (void)s, (void)i, (void)freqMhz;  // --echo needs --moon, refused without ERFA
  return Put(p, ",,");
#endif
}

// ScanRows: a run's rows, every site's row of each hour (or instant) in turn; with pick,
// only the rows it chooses.
void ScanRows(const RunView& v, const std::vector<std::string>& sites,
              const std::vector<std::optional<LocalClock>>& local, double matchKmh, MatchKind matchOn,
              const std::optional<double>& freqMhz, bool echo, const RowPick* pick, RunText& out) {
  RowBuffer buffer(out);
  const std::size_t n = sites.size();
  const bool trueSky = !v.trueSky.empty();
  const bool moon = !v.moon.empty();
  const bool localColumn = AnyLocalClock(local);
  // A site without a pass at the instant leaves every figure's field empty.
  const std::size_t emptyFields = kScanFigures + (trueSky ? 2 : 0) + (moon ? 3 : 0) +
                                  (freqMhz ? 2 + (trueSky ? 2 : 0) + (moon ? 3 : 0) : 0) + (echo ? 2 : 0);
  std::vector<double> doppler(n);
  std::vector<ClockFields> clocks;
  for (std::size_t s = 0; s < n; ++s) clocks.emplace_back(&local[s]);
  UtcField utc;
  NumberCache day;
  // [site] zone meridian, declination, and the distance of the last two passes.
  std::vector<NumberCache> zone(n), declination(n), distance(2 * n);
  for (std::size_t i = 0; i < 24 * v.days; ++i) {
    const char match = n >= 2 ? RowMatch(v, i, matchOn, matchKmh, doppler) : '0';
    for (std::size_t s = 0; s < n; ++s) {
      if (pick != nullptr && !pick->Shows(s, 24 * v.firstDay + i)) continue;
      const HourFigures& f = v.passes[s][i];
      const RowPass& row = v.rows[s][i];
      RowVelocities shifted;
      shifted.Add(f.geocentricVelocityKmh);
      shifted.Add(f.dopplerVelocityKmh);
      char* p = buffer.Room(kRowRoom + sites[s].size());
      p = clocks[s].Put(p, row, localColumn, utc);
      p = Put(p, sites[s]);
      if (!row.present) {
        std::memset(p, ',', emptyFields);
        p += emptyFields;
        if (n >= 2) {
          *p++ = match;
          *p++ = ',';
        }
        buffer.Done(EndRow(p));
        continue;
      }
      p = zone[s].Text(p, f.zoneMeridianDeg);
      p = day.Text(p, f.currentDay);
      p = Number(p, f.sunDistanceAu);
      p = declination[s].Text(p, f.sunDeclinationDeg);
      p = distance[2 * s + i % 2].Text(p, f.hourly.d1);
      p = distance[2 * s + (i + 1) % 2].Text(p, f.hourly.d2);
      p = Number(p, f.geocentricVelocityKmh);
      p = Number(p, f.hourly.acceleration);
      p = Number(p, f.hourly.s1);
      p = Number(p, f.hourly.s2);
      p = Number(p, f.hourly.corrected);
      p = Number(p, f.dopplerVelocityKmh);
      p = PutSky(p, v, s, i, shifted);
      p = Shifts(p, freqMhz, shifted);
      if (echo) p = EchoFields(p, v, s, i, *freqMhz);
      if (n >= 2) {
        *p++ = match;
        *p++ = ',';
      }
      buffer.Done(EndRow(p));
    }
  }
}

// OverviewRows: a run's rows, every site's row of each day in turn.
void OverviewRows(const RunView& v, const std::vector<std::string>& sites, double matchKmh, MatchKind matchOn,
                  const std::optional<double>& freqMhz, RunText& out) {
  RowBuffer buffer(out);
  const std::size_t n = sites.size();
  const bool trueSky = !v.trueSky.empty();
  const bool moon = !v.moon.empty();
  std::vector<double> doppler(n);
  for (std::size_t d = 0; d < v.days; ++d) {
    const std::string date = IsoDateText(AddDays(v.first, static_cast<long long>(d))) + ",";
    std::string matched;
    if (n >= 2) {
      int hours = 0;
      for (std::size_t k = 0; k < 24; ++k) {
        bool all = true;
        for (std::size_t s = 0; s < n; ++s) {
          all = all && v.rows[s][24 * d + k].present;
          doppler[s] = v.MatchVelocityKmh(matchOn, s, 24 * d + k);
        }
        hours += all && HoursMatch(doppler.data(), n, matchKmh) ? 1 : 0;
      }
      matched = std::to_string(hours) + ",";
    }
    for (std::size_t s = 0; s < n; ++s) {
      const DaySummary sum = SummarizeRows(v.passes[s] + 24 * d, v.rows[s] + 24 * d);
      const bool atMidnight = sum.midnight != nullptr;
      RowVelocities shifted;
      shifted.Add(atMidnight ? sum.midnight->geocentricVelocityKmh : 0, atMidnight);
      shifted.Add(sum.lowestKmh);
      shifted.Add(sum.highestKmh);
      char* p = buffer.Room(kRowRoom + sites[s].size());
      p = Put(p, date);
      p = Put(p, sites[s]);
      if (atMidnight) {
        p = Number(p, sum.midnight->zoneMeridianDeg);
        p = Number(p, sum.midnight->sunDistanceAu);
        p = Number(p, sum.midnight->sunDeclinationDeg);
        p = Number(p, sum.midnight->geocentricVelocityKmh);
      } else {
        p = Put(p, ",,,,");  // no pass at 00:00 UTC
      }
      p = Number(p, sum.lowestKmh);
      p = Put(p, HourLabel(sum.lowestHour));
      *p++ = ',';
      p = Number(p, sum.highestKmh);
      p = Put(p, HourLabel(sum.highestHour));
      *p++ = ',';
      if (trueSky) {
        p = SkyDayFields(p, atMidnight, SummarizeTrueSkyRows(v.trueSky[s] + 24 * d, v.rows[s] + 24 * d), shifted);
      }
      if (moon) {
        p = SkyDayFields(p, atMidnight, SummarizeMoonRows(v.moon[s] + 24 * d, v.rows[s] + 24 * d), shifted);
      }
      p = Shifts(p, freqMhz, shifted);
      p = Put(p, matched);
      buffer.Done(EndRow(p));
    }
  }
}

}  // namespace

std::string ShortestText(double v) {
  if (!std::isfinite(v)) return std::string(NonFiniteWord(v));
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, result.ptr);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string q = "\"";
  for (char c : text) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

bool WriteCsv(const WindowSource& source, PrintoutKind kind, const TextPut& put, std::optional<double> freqMhz,
              const std::vector<SiteSpec>& siteSpecs, const RowPick* pick, bool echo) {
  const bool scan = kind != PrintoutKind::kOverview;
  const bool match = source.sites().size() >= 2;
  const CsvShown shown{source.HasTrueSky(), source.HasMoon(), freqMhz, source.rate() == SkyRate::kInstant,
                       echo && source.HasMoon() && freqMhz.has_value()};
  const std::vector<std::optional<LocalClock>> local = LocalClocks(siteSpecs, source.sites().size());
  const std::string header = scan ? ScanHeader(shown, match, AnyLocalClock(local)) : OverviewHeader(shown, match);
  if (!put(header)) return false;
  const std::vector<std::string> sites = SitePrefixes(source);
  std::vector<RunText> texts(source.Slots());
  return source.ForEachRun(
      [&](const RunView& v, std::size_t slot) {
        if (v.partOfRun == 0) texts[slot].used = 0;
        if (scan) {
          ScanRows(v, sites, local, source.matchKmh(), source.matchOn(), freqMhz, shown.echo, pick, texts[slot]);
        } else {
          OverviewRows(v, sites, source.matchKmh(), source.matchOn(), freqMhz, texts[slot]);
        }
      },
      [&](std::size_t, std::size_t slot) { return put(texts[slot].View()); },
      // A scan of the classic figures writes about 250 bytes a row for well under a
      // microsecond of computing: moving them takes the writing thread and the reader a core each.
      scan && !shown.trueSky && !shown.moon ? kCoresForHeavyOutput : 0);
}

std::string CsvForm(const Printout& p) {
  const WindowSource source(p.figures);
  std::string out;
  WriteCsv(
      source, p.kind,
      [&](std::string_view text) {
        out += text;
        return true;
      },
      p.freqMhz, p.siteSpecs);
  return out;
}

}  // namespace heliovel
