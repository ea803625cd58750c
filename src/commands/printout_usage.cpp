/*
 * Assembles the --help text of the four printouts from fixed passages and the option table.
 * PrintoutUsage turns the command word into its bit, and that bit chooses each part: usage head,
 * option lines, notes on windows or spans, a note for programs built without ERFA, exit status.
 * The passages are joined by plain concatenation, so the blank lines between them depend on which
 * passage opens or closes with a newline; moving one means checking its neighbours. The text
 * depends on the command and on TrueSkyAvailable(), not on the rest of the command line, so it can
 * be shown without a valid --site or window.
 */
#include "commands/printout_usage.h"

#include "commands/printout_options.h"
#include "figures/window.h"

namespace heliovel {
namespace {

// The sites file and what the classic model does away from the north-west.
const char* const kSitesNote =
    "\n"
    "Named sites: $XDG_CONFIG_HOME/heliovel/sites.toml, else\n"
    "~/.config/heliovel/sites.toml, a TOML table per site, its name the table's:\n"
    "  [home]\n"
    "  latitude = \"33.87S\"          # the forms of --site: 46, \"46N\", -33.87\n"
    "  longitude = \"151.21E\"\n"
    "  elevation = \"58m\"            # optional, default 0; a number is feet\n"
    "  zone = \"Australia/Sydney\"    # optional\n"
    "\n"
    "At southern and eastern sites the classic formulas run unchanged. A southern\n"
    "site's Doppler figures are those of the northern site at the same latitude. An\n"
    "east longitude counts as negative west, so the classic zone clock is the site's\n"
    "standard time (its meridian is the longitude rounded to 15 degrees). The\n"
    "classic daylight-saving hour is the northern rule everywhere: clocks one hour\n"
    "ahead from late April to late October, also in the southern winter and where\n"
    "no daylight time is kept. It moves the clock times, not the Doppler figures. A\n"
    "ZONE shows the real civil time beside the classic clock.\n";
// How the rows of the scan and the overview are paired, and their clock columns.
const char* const kScanPairingHelp =
    "With one site a row is a pass: its zone-clock date and hour, and UTC, the day\n"
    "and hour of its instant in UTC (the CSV's utc, 1995-07-04T12:00:00Z). With\n"
    "several sites, --clock utc (the default) pairs the rows at the same UTC\n"
    "instant: the window's dates are UTC dates, DATE and HOUR are UTC, and each\n"
    "site shows its pass that begins at that instant with the day and hour of its\n"
    "own zone clock (ZONE CLOCK; the CSV's date and hour beside utc). The classic\n"
    "zone clock moves its meridian within a day when daylight time begins or ends\n"
    "(at 12:00, in some years at 01:00 and back at 12:00 on each day of the\n"
    "switch week): the change to daylight time repeats an instant, and the row\n"
    "shows the first of its two passes; the change back skips an instant, and the\n"
    "row leaves that site's cells empty (in the CSV, the instant and the site\n"
    "only) with no MATCH. --clock zone pairs the same hour of each site's zone\n"
    "clock, as the dates and hours of the interactive program, each site with its\n"
    "own UTC. MATCH and the matched hours compare the figures of one row: of the\n"
    "same instant with --clock utc, and count only instants where every site has\n"
    "a pass.\n"
    "A site with a ZONE also shows the instant's real civil time there: in the\n"
    "text LOCAL TIME (MM-DD HH:MM), in the CSV local_time (ISO 8601 with the\n"
    "offset, 1995-07-04T14:00:00+02:00; empty for the sites without a zone).\n";
// The overview's counterpart of the scan's pairing text, worded for days instead of hours. An
// example of the UTC day: at a site on the 75 W meridian in daylight time the offset is 4 hours,
// so the 00:00 UTC figures come from the pass at 20:00 on the previous zone-clock day.
const char* const kOverviewPairingHelp =
    "With several sites, --clock utc (the default) makes every row a UTC day: a\n"
    "site's 00:00 figures are those of its pass that begins at 00:00 UTC, its\n"
    "lowest and highest those of its passes that begin within the UTC day (AT in\n"
    "UTC), and MATCH HOURS counts the day's instants at which every site has a\n"
    "pass and they match. Where the classic zone clock's daylight-saving change\n"
    "repeats an instant the first of its passes is taken; where it skips one, the\n"
    "site has none (and its 00:00 figures are empty when that is 00:00 UTC).\n"
    "--clock zone, and one site, keep each site's own zone-clock days.\n";
// The CSV's columns in their order.
const char* const kScanCsvHelp =
    "The CSV's columns: date,hour,utc, local_time (when a site names a ZONE),\n"
    "site,latitude_deg,longitude_deg,elevation_ft,zone_meridian_deg, the classic\n"
    "figures day to doppler_velocity_kmh, then true_sky_* (--true-sky), moon_*\n"
    "(--moon), an _hz column for each of those velocities in the same order\n"
    "(--freq), and match (two sites or more).\n";
// Column names are literal text here, so a change to the CSV's columns has to be repeated by hand.
// Optional groups drop out without changing the order: two sites with --true-sky and --freq but no
// --moon give the classic figures, true_sky_*, the _hz columns, then matched_hours.
const char* const kOverviewCsvHelp =
    "The CSV's columns: date,site,latitude_deg,longitude_deg,elevation_ft,\n"
    "zone_meridian_deg, the classic day figures sun_distance_au to\n"
    "doppler_highest_hour, then true_sky_* (--true-sky), moon_* (--moon), an _hz\n"
    "column for each of those velocities in the same order (--freq), and\n"
    "matched_hours (two sites or more).\n";
// Shared by scan, overview and now. It opens with an empty line because the passage before it ends
// with just its own line break. matches has its own wording in PrintoutUsage, which adds its extra
// reasons for status 2.
const char* const kExitHelp =
    "\n"
    "Exit status: 0 done, 1 an output could not be written, 2 a wrong option or\n"
    "value.\n";

// What `matches` prints, and after its options how it finds the instants and what its CSV
// holds.
const char* const kMatchesHead =
    "Usage: heliovel matches --site LAT,LON[,ELEV][,ZONE]|NAME --site ... [...]\n"
    "         (--around perihelion|aphelion --year Y [--before N] [--after N]\n"
    "          | --from YYYY-MM-DD --to YYYY-MM-DD) [options]\n"
    "\n"
    "The matched spans: one row per span of time during which the velocities of\n"
    "all sites lie within KMH of each other (the largest minus the smallest at\n"
    "most KMH), found to the second between the hours a scan shows. Each row: the\n"
    "span's first and last second within the band (UTC) and its length; the\n"
    "crossing inside it (two sites: the second nearest to where their velocities\n"
    "are equal; more: the second of the smallest spread) with the spread there;\n"
    "every site's velocity at the crossing, its classic zone clock's time then\n"
    "and, for a site with a ZONE, its real local time. The end gives the number of\n"
    "spans, their total length and their share of the window.\n"
    "\n";
// Printed after the options and the sites note, hence the opening empty line. The window includes
// its last day: the same date for --from and --to gives 24 hours. For the classic curves, a time
// between 12:00 and 13:00 uses the passes at 11:00, 12:00, 13:00 and 14:00; beside a skipped hour
// three passes remain for a parabola, or two for a line.
const char* const kMatchesNotes =
    "\n"
    "The window runs from 00:00 UTC of its first day to 00:00 UTC of the day after\n"
    "its last; a span that runs over its edge is cut there and says so.\n"
    "\n"
    "How the instants are found. The true sky and the Moon are computed at any\n"
    "instant: the search steps from hour to hour and looks closer wherever the\n"
    "difference of two sites, bent as fast as the sites' turn with the Earth lets\n"
    "it, could come within the band; each end and crossing is then found by root\n"
    "finding on the figures themselves, to the second. An end lies within the\n"
    "band and the second beyond it outside.\n"
    "The classic figures exist only at each site's passes (whole UTC hours).\n"
    "Between two passes each site's velocity is a cubic through the four passes\n"
    "around them (a parabola or a line next to an hour that the site's classic\n"
    "clock skips; a gap is never bridged, a span there is cut), and every end and\n"
    "crossing found on those curves is marked interpolated (~ in the text). Where\n"
    "the passes on both sides of an hour show every difference with the same sign\n"
    "and none within the band, a span is reported there only when the curves\n"
    "themselves come within the band.\n"
    "\n"
    "The CSV's columns: span,start_utc,end_utc,length_s,start_cut,end_cut (window,\n"
    "gap or empty),interpolated (1 or 0),crossing_utc,spread_kmh, then for each\n"
    "site N siteN_velocity_kmh,siteN_zone_meridian_deg,siteN_zone_clock (the zone\n"
    "clock's reading, ISO 8601 without offset) and, when a site names a ZONE,\n"
    "siteN_local_time (ISO 8601 with the offset; empty for the others).\n";

// UsageHead: the usage lines and what the command prints, up to its options.
std::string UsageHead(unsigned command) {
  // The bit is compared for equality, not tested as a mask, so exactly one command is expected. A
  // combined value such as kWindowCommands (1 | 2 = 3) would equal none of the three tests and get
  // the overview's text.
  if (command == kMatchesCommand) return kMatchesHead;
  // now has no window, so its head explains which hour is shown instead. For example,
  // SOURCE_DATE_EPOCH=804861000 is 1995-07-04 12:30 UTC, and with several sites the row is that of
  // 12:00 UTC.
  if (command == kNowCommand) {
    return "Usage: heliovel now --site LAT,LON[,ELEV][,ZONE]|NAME [--site ...] [options]\n"
           "\n"
           "The figures of the hour that is running, from the system clock in UTC\n"
           "(SOURCE_DATE_EPOCH, seconds since 1970, fixes the instant): with several\n"
           "sites, the row that an hourly scan shows for the UTC hour that holds the\n"
           "instant, its sites paired at the same UTC instant as scan pairs them (a site\n"
           "whose classic zone clock skips that hour has empty cells); with one site, the\n"
           "row of the hour of its zone clock that holds the instant. Where the true sky\n"
           "is built, its figures and the real sky's Moon figures come with the classic\n"
           "ones, as scan --true-sky --moon shows them.\n"
           "\n";
  }
  // The two window forms in this usage are alternatives: CheckCombination refuses --around
  // together with --from or --to, and refuses a line that has neither form complete.
  if (command == kScanCommand) {
    return "Usage: heliovel scan --site LAT,LON[,ELEV][,ZONE]|NAME [--site ...]\n"
           "         (--around perihelion|aphelion --year Y [--before N] [--after N]\n"
           "          | --from YYYY-MM-DD --to YYYY-MM-DD) [options]\n"
           "\n"
           "Printout #2, for scanners: one row per hour with each site's Sun distance and\n"
           "declination, geocentric separation velocity and Doppler velocity.\n"
           "\n";
  }
  // Reached by elimination, so a new command needs its own branch above or its help would open as
  // the overview's. --around is left out here, as it is in the overview's "no window" refusal.
  return "Usage: heliovel overview --site LAT,LON[,ELEV][,ZONE]|NAME [--site ...]\n"
         "         --from YYYY-MM-DD --to YYYY-MM-DD [options]\n"
         "\n"
         "Printout #1, a longer date span at a glance: one row per day with each site's\n"
         "Sun distance, declination and geocentric velocity at 00:00, and the day's\n"
         "lowest and highest Doppler velocity with their hours.\n"
         "\n";
}

// WindowNotes: after the options of scan and overview, how their figures are computed, how
// their rows are paired and what their CSV holds.
std::string WindowNotes(bool scan) {
  // The extra day matters because velocities come from differences between hours. With --from
  // 1995-07-04 the computation starts on 1995-07-03, so the 00:00 row is compared with a real
  // 23:00 and not with the fixed 1 AU.
  std::string text =
      "\n"
      "Every classic value comes from the interactive program's own hour pass for\n"
      "that date, hour and site. An interactive run compares its first hour with a\n"
      "fixed 1 AU; this command starts its computation one day before the window, so\n"
      "that every row shown has a real previous hour. A pass's hour is an hour of\n"
      "its site's classic zone clock; its UTC instant is that hour plus the zone\n"
      "meridian's offset, the classic daylight-saving hour included.\n"
      "\n";
  text += scan ? kScanPairingHelp : kOverviewPairingHelp;
  text += "\n";
  text += scan ? kScanCsvHelp : kOverviewCsvHelp;
  // Ends with a full line and no empty one, so the sentence added by either return below continues
  // the same paragraph.
  text +=
      "\n"
      "Classic figures come from this program's own compact Sun model and its\n"
      "hour-to-hour differences, as the interactive report prints them. True-sky\n"
      "figures are the real change of the Earth-Sun range over the same zone clock\n"
      "hour, from the IAU's standard routines (ERFA): topocentric from the site,\n"
      "geocentric from the Earth's centre.\n";
  // A scan row has a single span for its true-sky figures: the 14:00 row covers 14:00 to 15:00.
  if (scan) return text + "A row's true-sky figures span its own hour, from HH:00 to an hour later.\n";
  // An overview row stands for a whole day, so two rules are needed: a fixed hour for the
  // geocentric figure, and a search through the day for the topocentric extremes.
  return text +
         "A day's true-sky figures mirror its classic ones: the geocentric change over\n"
         "00:00 to 01:00, and the day's lowest and highest topocentric change over an\n"
         "hour, each with the hour it begins at. Its Moon figures are chosen alike.\n";
}

// WithoutErfa: what a program built without ERFA refuses, or nothing.
std::string WithoutErfa(unsigned command) {
  // With ERFA the empty string adds nothing, so the caller can append the result unconditionally.
  if (TrueSkyAvailable()) return "";
  // matches selects its figures through --match-on, so the note names those values;
  // CheckCombination makes the refusal. The leading newline separates it from the CSV paragraph
  // that ends kMatchesNotes.
  if (command == kMatchesCommand)
    return "\nThis heliovel was built without ERFA: --match-on true-sky and moon are refused.\n";
  // Only the scan's note mentions the apsis. ParsePrintoutRequest starts from the classic model
  // when ERFA is absent, so --around still works there, while an explicit --apsis real is refused.
  // No leading newline: the note continues the true-sky paragraph of WindowNotes.
  if (command == kScanCommand) {
    return "This heliovel was built without ERFA: --true-sky is refused, and so are\n"
           "--moon and --apsis real; --around centres on the classic apsis.\n";
  }
  const char* const text = "This heliovel was built without ERFA: --true-sky is refused, and so is --moon.\n";
  // For now the note follows kSitesNote directly and needs an empty line before it; for the
  // overview it continues the paragraph that ends WindowNotes.
  return command == kNowCommand ? "\n" + std::string(text) : std::string(text);
}

}  // namespace

std::string PrintoutUsage(const std::string& command) {
  // The command must be one of PrintoutCommands. ParsePrintoutRequest derives its accepted options
  // from the same bit and table, which keeps the listed options in step with those the command
  // line takes.
  const unsigned bit = PrintoutCommandBit(command);
  std::string text = UsageHead(bit) + OptionLines(PrintoutOptions(), bit) + kSitesNote;
  // matches leaves early because its notes replace both WindowNotes and kExitHelp: its rows are
  // spans rather than hours or days, and it refuses input that other printouts accept, such as a
  // single site or --match 0.
  if (bit == kMatchesCommand) {
    text += kMatchesNotes;
    return text + WithoutErfa(bit) +
           "\n"
           "Exit status: 0 done, 1 an output could not be written, 2 a wrong option or\n"
           "value (one site, a band of 0 or less, a window without passes).\n";
  }
  // now skips these notes, having neither a window nor a choice of dates. For the remaining two
  // commands the comparison yields true for scan and false for overview.
  if (bit != kNowCommand) text += WindowNotes(bit == kScanCommand);
  return text + WithoutErfa(bit) + kExitHelp;
}

}  // namespace heliovel
