#include "forms/text_columns.h"

#include <string>

#include "forms/printout.h"

namespace heliovel {
namespace {

const std::string kClassic = "CLASSIC";
const std::string kTrueSky = "TRUE SKY";
const std::string kMoon = "MOON (REAL SKY)";

// Velocities: the columns with, when hz, an Hz column after each velocity among them.
std::vector<Column> Velocities(std::vector<Column> columns, bool hz) {
  if (!hz) return columns;
  std::vector<Column> out;
  for (Column& c : columns) {
    const bool velocity = c.right && c.head1 != "AT";
    out.push_back(std::move(c));
    if (velocity) out.push_back(MakeColumn("", "Hz", true));
  }
  return out;
}

// Join: a's columns, then b's.
std::vector<Column> Join(std::vector<Column> a, std::vector<Column> b) {
  for (Column& c : b) a.push_back(std::move(c));
  return a;
}

// ScanMoonColumns: the Moon's three changes over the hour.
std::vector<Column> ScanMoonColumns(bool hz) {
  return OfKind(kMoon, Velocities({MakeColumn("TOPOC.", "VEL.", true, 6), MakeColumn("GEOC.", "VEL.", true, 6),
                                   MakeColumn("MOON-SUN", "VEL.", true)},
                                  hz));
}

// ClockColumns: the columns of a site's row clock before its figures: paired by UTC instant
// the day and hour of its own zone clock, else the UTC day and hour of its pass; and, with a
// time zone, the instant's local civil time.
std::vector<Column> ClockColumns(bool byInstant, bool local) {
  std::vector<Column> c = {byInstant ? MakeColumn("ZONE", "CLOCK", false) : MakeColumn("UTC", "", false)};
  if (local) c.push_back(MakeColumn("LOCAL", "TIME", false));
  return c;
}

}  // namespace

// ScanTable: a row per hour pass or UTC instant; per site its clock columns, its distance,
// declination, geocentric and Doppler velocity and, when computed, the true-sky topocentric
// and geocentric changes, the two kinds named over their columns; then, when computed, a
// block of the Moon's figures. With Hz columns the true sky has a block of its own, for the
// 80 columns.
Table ScanTable(std::size_t sites, const Shown& shown, bool byInstant,
                const std::vector<std::optional<LocalClock>>& local) {
  Table t;
  t.lead = byInstant ? std::vector<Column>{MakeColumn("DATE", "(UTC)", false), MakeColumn("HOUR", "(UTC)", false)}
                     : std::vector<Column>{MakeColumn("DATE", "", false), MakeColumn("HOUR", "", false)};
  for (std::size_t s = 0; s < sites; ++s) {
    std::vector<Column> block = {MakeColumn("DIST.", "(AU)", false), MakeColumn("DEC.", "", false),
                                 MakeColumn("GEOC.", "VEL.", true), MakeColumn("DOPP.", "VEL.", true)};
    block = Velocities(std::move(block), shown.hz);
    if (shown.trueSky || shown.moon) block = OfKind(kClassic, std::move(block));
    // The clock columns lead the site's first block, outside the kinds.
    std::vector<Column> clock = ClockColumns(byInstant, local[s].has_value());
    block.insert(block.begin(), clock.begin(), clock.end());
    if (shown.trueSky) {
      // Room for "-- TRUE SKY --" over the two.
      std::vector<Column> sky =
          OfKind(kTrueSky,
                 Velocities({MakeColumn("TOPOC.", "VEL.", true, 7), MakeColumn("GEOC.", "VEL.", true, 7)}, shown.hz));
      if (shown.hz) {
        t.blocks.push_back({SiteName(s), std::move(block)});
        block = std::move(sky);
      } else {
        block = Join(std::move(block), std::move(sky));
      }
    }
    t.blocks.push_back({SiteName(s), std::move(block)});
    if (shown.moon) t.blocks.push_back({SiteName(s), ScanMoonColumns(shown.hz)});
    // One site's own echo; with more, the path from site 1 to each other site, under that site.
    if (shown.echo && (sites == 1 || s >= 1)) {
      Column path = sites == 1 ? MakeColumn("THERE AND", "BACK VEL.", true) : MakeColumn("FROM SITE 1", "VEL.", true);
      t.blocks.push_back({SiteName(s), OfKind("ECHO", Velocities({std::move(path)}, true))});
    }
  }
  if (sites >= 2) t.match.push_back(MakeColumn("MATCH", "", false));
  return t;
}

namespace {

// DayBlocks: a kind's day figures as one block, or with Hz columns as two (those of 00:00,
// then the day's extremes), for the 80 columns.
void AddDayBlocks(Table& t, const std::string& name, std::vector<Column> midnight, std::vector<Column> extremes,
                  bool hz) {
  if (!hz) {
    t.blocks.push_back({name, Join(std::move(midnight), std::move(extremes))});
    return;
  }
  t.blocks.push_back({name, std::move(midnight)});
  t.blocks.push_back({name, std::move(extremes)});
}

// Extremes: the day's lowest and highest of a velocity (second heading line what), with their hours.
std::vector<Column> Extremes(const char* what, const std::string& kind, bool hz) {
  return OfKind(kind, Velocities({MakeColumn("LOWEST", what, true), MakeColumn("AT", "", false),
                                  MakeColumn("HIGHEST", what, true), MakeColumn("AT", "", false)},
                                 hz));
}

}  // namespace

// OverviewTable: a row per day; per site the 00:00 values and the day's extremes and, when
// computed, a second block of the same day's true-sky figures (too wide to share the first
// block's 80 columns), and a third of the Moon's.
Table OverviewTable(std::size_t sites, const Shown& shown, bool byInstant) {
  Table t;
  t.lead = {MakeColumn("DATE", byInstant ? "(UTC)" : "", false)};
  const std::string classic = shown.trueSky || shown.moon ? kClassic : std::string();
  for (std::size_t s = 0; s < sites; ++s) {
    AddDayBlocks(t, SiteName(s),
                 OfKind(classic, Velocities({MakeColumn("DIST.", "(AU)", false), MakeColumn("DEC.", "", false),
                                             MakeColumn("GEOC.", "VEL.", true)},
                                            shown.hz)),
                 Extremes("DOPPLER", classic, shown.hz), shown.hz);
    if (shown.trueSky) {
      AddDayBlocks(t, SiteName(s), OfKind(kTrueSky, Velocities({MakeColumn("GEOC.", "VEL.", true)}, shown.hz)),
                   Extremes("TOPOC.", kTrueSky, shown.hz), shown.hz);
    }
    if (shown.moon) {
      std::vector<Column> midnight = OfKind(kMoon, Velocities({MakeColumn("GEOC.", "VEL.", true)}, shown.hz));
      // Room for " MOON (REAL SKY) " over the 00:00 figure and its Hz, a block of their own.
      if (shown.hz) {
        midnight[0].width = std::max<std::size_t>(midnight[0].width, 9);
        midnight[1].width = std::max<std::size_t>(midnight[1].width, 7);
      }
      AddDayBlocks(t, SiteName(s), std::move(midnight), Extremes("TOPOC.", kMoon, shown.hz), shown.hz);
    }
  }
  if (sites >= 2) t.match.push_back(MakeColumn("MATCH", "HOURS", true));
  return t;
}

}  // namespace heliovel
