/*
 * Holds the table of options that the printout commands take, with their values, choices and help,
 * and the lookups that read it. Each entry carries a mask of the commands that accept it, and its
 * help is a list of mask and text pairs, so one option can be worded differently for different
 * commands. PrintoutCommandBit turns a command's name into the bit to test against those masks.
 * The table is constant, and its order is the order of the help.
 */
#include "commands/printout_options.h"

#include <iterator>

namespace heliovel {
namespace {

// The help's lines of an option, after its head and the spaces that take it to column 20.
const char* const kSiteHelp =
    "\n"
    "                    latitude 46 or 46N, south 33.87S or -33.87; longitude 124\n"
    "                    or 124W (bare numbers west, up to 360), east 151.21E or\n"
    "                    -151.21; write 0N, 0E for the equator and Greenwich;\n"
    "                    elevation in feet (164, 164ft) or metres (50m), default 0;\n"
    "                    ZONE an IANA time zone (Europe/Berlin) for the rows' real\n"
    "                    local time; NAME a site of the sites file (below); repeat\n"
    "                    for more sites\n";
// "Real" is the default only in a build with the true sky, and the text says so because the same
// help serves both builds. The two choices can centre the window on different dates. With the
// default 10 days before and after, the window is 21 days long, the centre day included.
const char* const kApsisHelp =
    "with --around, real (default where the true sky is\n"
    "                    built): the minute at which the Earth's centre is nearest\n"
    "                    to or farthest from the Sun, from the true sky; the window\n"
    "                    is centred on its UTC date, and the notes give it in UTC\n"
    "                    with the classic hour beside it; classic: the day this\n"
    "                    program's Sun model places it, the hour at which site 1's\n"
    "                    geocentric velocity changes sign (site 1's zone clock)\n";
// Every printout's --format: text, its CSV, and the CSV's rows as JSON Lines.
const char* const kScanFormatHelp =
    "text: 80 columns, a block of columns per site\n"
    "                    (default); csv: RFC 4180, one row per site and hour,\n"
    "                    numbers in the shortest digits that read back to the same\n"
    "                    double; json: JSON Lines, an object per CSV row (its\n"
    "                    columns as keys, numbers as numbers, no empty cells)\n";
// Differs from the scan's text only in the unit of a row, a day instead of an hour. The JSON
// objects are made from the CSV's rows as they are written, so a change to the CSV's columns
// changes the JSON keys too.
const char* const kOverviewFormatHelp =
    "text: 80 columns, a block of columns per site\n"
    "                    (default); csv: RFC 4180, one row per site and day,\n"
    "                    numbers in the shortest digits that read back to the same\n"
    "                    double; json: JSON Lines, an object per CSV row (its\n"
    "                    columns as keys, numbers as numbers, no empty cells)\n";
// No hour or day is named here because `now` shows a single hour: two sites give two CSV rows
// under the header.
const char* const kNowFormatHelp =
    "text: 80 columns, a block of columns per site\n"
    "                    (default); csv: RFC 4180, one row per site, numbers in the\n"
    "                    shortest digits that read back to the same double; json:\n"
    "                    JSON Lines, an object per CSV row (its columns as keys,\n"
    "                    numbers as numbers, no empty cells)\n";
// The unit here is a span and not a site's hour, so all sites share one CSV row, while the text
// form gives each site a line of its own.
const char* const kMatchesFormatHelp =
    "text: 80 columns, a row and a line per site for\n"
    "                    each span (default); csv: RFC 4180, one row per span,\n"
    "                    numbers in the shortest digits that read back to the same\n"
    "                    double; json: JSON Lines, an object per span (the CSV's\n"
    "                    columns as keys, numbers as numbers, no empty cells)\n";
// Here the band decides which rows exist at all; for scan and overview the same option only marks
// rows that are printed anyway.
const char* const kMatchesMatchHelp =
    "the band: the spans during which all velocities of the\n"
    "                    --match-on kind lie within KMH km/h, above 0 (default 10)\n";
// Unlike kMatchOnHelp, this names no option that the choice needs: `matches` accepts neither
// --true-sky nor --moon and computes the sky it compares. The two texts list the same three
// choices and have to change together.
const char* const kMatchesMatchOnHelp =
    "the velocities compared: the\n"
    "                    classic Doppler velocity (default), the true-sky\n"
    "                    topocentric change of the Earth-Sun range, or that of the\n"
    "                    Moon's distance, each over the hour from the instant\n";
// The plot is drawn by DrawMatchesPlot, which turns a copy of the request into a scan and switches
// on the true-sky or Moon figures according to --match-on. It shows the velocities over the
// window, and a failure to draw it makes the exit status 1.
const char* const kMatchesPlotHelp = "also draw the scan's plot of the window\n";
// Pairing matters only from two sites on: RowSource treats rows as paired by instant when the
// clock is utc and there are at least two sites. The plot stays on each site's zone clock
// whichever is chosen, so with utc the rows are computed again instead of being read from the
// plot's figures.
const char* const kClockHelp =
    "how the rows of several sites are paired: utc (default),\n"
    "                    the figures of the same UTC instant; zone, those of the\n"
    "                    same hour of each site's own zone clock (below)\n";
// One site has nothing to be compared with, hence the condition at the start of the text.
const char* const kMatchHelp =
    "with two or more sites, mark the hours at which all\n"
    "                    velocities of the --match-on kind lie within KMH km/h\n"
    "                    (default 10)\n";
// Two of the choices need another option, which is named beside each, because scan and overview
// compute the true-sky and Moon figures only on request.
const char* const kMatchOnHelp =
    "the velocities --match compares: the\n"
    "                    classic Doppler velocity (default), the true-sky\n"
    "                    topocentric change (needs --true-sky) or the topocentric\n"
    "                    change of the Moon's distance (needs --moon)\n";
// The sign given here, positive while the distance grows, is the one the Hz figures build on: a
// growing distance gives a negative shift.
const char* const kTrueSkyHelp =
    "also the true-sky figures beside the classic ones: in the\n"
    "                    text and CSV, the topocentric and geocentric change of the\n"
    "                    Earth-Sun range over the zone clock hour (km/h, positive\n"
    "                    while it grows); in the plot, a dashed curve per site\n";
// `now` accepts the option so that a scan's options can be given to it unchanged; it adds nothing
// where the figures are shown anyway.
const char* const kNowTrueSkyHelp =
    "taken as scan takes it; where the true sky is built, its\n"
    "                    figures are always shown\n";
// Three distances change here, and only the first depends on the site: the other two run from the
// Earth's centre and from the Sun to the Moon.
const char* const kMoonHelp =
    "also the real sky's Moon figures (the classic model has\n"
    "                    none): the change over the hour of the site's and of the\n"
    "                    Earth's centre's distance to the Moon, and of the Moon-Sun\n"
    "                    distance (km/h, positive while it grows); in the\n"
    "                    plot, a curve per site\n";
// Worked from the text: one site at +100 km/h has an echo path growing by 200 km/h; with site 1 at
// +100 and site 2 at +150 the path grows by 250. The entry's mask offers this to scan and `now`,
// not to overview.
const char* const kEchoHelp =
    "with --moon and --freq, also the Moon echo (ECHO): one\n"
    "                    site, its own signal there and back (twice its topocentric\n"
    "                    figure); more sites, the path from site 1 by way of the\n"
    "                    Moon to each other site (the sum of the two): km/h and Hz\n";
// The column names change with the choice, so a reader of the CSV can tell a change over an hour
// from a rate at an instant. `now` does not take this option; its rate columns come from
// NowRatesColumns.
const char* const kRateHelp =
    "what the true-sky and Moon figures are: hour (default),\n"
    "                    the change of each distance over the row's hour; instant,\n"
    "                    its rate at the row's instant, the start of that hour\n"
    "                    (km/h; CSV columns named _rate_kmh, _rate_hz)\n";
// By this formula 100 MHz and +3600 km/h, which is 1 km/s, give -(1e8) * 1 / 299792.458, about
// -333.564 Hz, printed as -333.6 in the text form. The order of the operations is spelled out
// because the CSV prints every digit, and another order could round the last one differently.
const char* const kFreqHelp =
    "also, for each velocity shown, the Doppler shift in Hz of a\n"
    "                    signal of MHZ megahertz, -f * v / c: negative while the\n"
    "                    distance grows, positive while it shrinks; formed as\n"
    "                    -(MHZ * 1e6) * (v / 3600) / 299792.458 from v in km/h;\n"
    "                    text to one decimal (rounded), CSV in full in _hz columns\n"
    "                    (MHZ above 0, at most 1e9)\n";
// "Also" is meant literally: for scan and overview, standard output is written first in the format
// asked for, then the plot, then the printer's pages. The printer gets the text form even when
// --format is csv or json.
const char* const kPrinterHelp =
    "also send the text form to the printer, in pages: a device\n"
    "                    or file path, or |COMMAND (a spooler, run without a shell)\n";
// Without this option PrinterTimeout takes HELIOVEL_PRINTER_TIMEOUT if it is set and not empty,
// then kDefaultPrinterTimeout. The 30 and the limit of 86400 are plain text here and must be kept
// in step with the code that applies them.
const char* const kPrinterTimeoutHelp =
    "with --printer, how long the printer may take no\n"
    "                    byte before the printout ends with \"Device timeout\"\n"
    "                    (above 0, at most 86400; default 30)\n";
// Repainting needs a terminal because it moves the cursor back over the block; a file or pipe gets
// the figures once.
const char* const kWatchHelp =
    "at a terminal, repaint in place when the hour changes,\n"
    "                    until the break key (Ctrl+C, exit status 0); written once\n"
    "                    when standard output is not a terminal\n";

// The text opens with a line break because the option and its value already reach column 20. Each
// further line carries its own 20 spaces, so rewording means wrapping again by hand. The receiver
// is set to MHZ plus the shift: 100 MHz with a shift of -333.6 Hz is tuned to about 99999666.4 Hz.
const char* const kRigHelp =
    "\n"
    "                    with --watch, --freq and --track: keep the receiver that\n"
    "                    Hamlib's rigctld serves there (localhost, port 4532 when\n"
    "                    left out; IPv6 in brackets) on MHZ plus the tracked\n"
    "                    figure's Doppler shift, set with F and read back with f,\n"
    "                    a line per update (at a terminal one line, in place,\n"
    "                    under the hour's figures); a daemon that is not there,\n"
    "                    refuses or goes away is named and tried again every 3\n"
    "                    seconds; Ctrl+C ends it (exit status 0). SOURCE_DATE_EPOCH\n"
    "                    fixes the first instant, the time elapsed is added\n";
// Sun and Moon follow the first site only, so the order of the --site options matters; the echo
// also uses the second site when there is one.
const char* const kTrackHelp =
    "\n"
    "                    the rate --rig follows at each instant: the first site's\n"
    "                    distance to the Sun or to the Moon, or the Moon echo (the\n"
    "                    path there and back: one site twice, or from the first to\n"
    "                    the second)\n";

// Short names for the masks in the table. An option whose mask joins several commands needs help
// for each of them: --match is open to kSpanning and has one text for kWindow and another for
// kMatches. --before and --from have none of their own, since the text of the option after them
// covers the pair.
constexpr unsigned kScan = kScanCommand, kWindow = kWindowCommands, kEvery = kEveryCommand;
// `matches` takes the scan's window and outputs; it pairs by UTC always and computes the sky
// it compares.
constexpr unsigned kMatches = kMatchesCommand, kScanAndMatches = kScan | kMatches, kSpanning = kWindow | kMatches,
                   kFigures = kWindow | kNowCommand;

// In the order the help lists them.
const std::vector<OptionSpec> kOptions = {
    {.name = "--site",
     .value = "LAT,LON[,ELEV][,ZONE] | NAME",
     .commands = kEvery,
     .repeatable = true,
     .hint = ValueHint::kSiteName,
     .help = {{kEvery, kSiteHelp}}},
    {.name = "--around",
     .choices = {"perihelion", "aphelion"},
     .commands = kScanAndMatches,
     .help = {{kScanAndMatches, "centre the window on the day of that apsis\n                    of year Y\n"}}},
    {.name = "--apsis",
     .choices = {"real", "classic"},
     .commands = kScanAndMatches,
     .help = {{kScanAndMatches, kApsisHelp}}},
    {.name = "--year",
     .value = "Y",
     .commands = kScanAndMatches,
     .help = {{kScanAndMatches, "the year of --around (1 to 9999)\n"}}},
    {.name = "--before", .value = "N", .commands = kScanAndMatches},
    {.name = "--after",
     .value = "N",
     .commands = kScanAndMatches,
     .joinsPrevious = true,
     .help = {{kScanAndMatches, "days before and after that day (default 10 each)\n"}}},
    {.name = "--from", .value = "YYYY-MM-DD", .commands = kSpanning},
    {.name = "--to",
     .value = "YYYY-MM-DD",
     .commands = kSpanning,
     .joinsPrevious = true,
     .help = {{kSpanning, "the first and last date of the window\n"}}},
    {.name = "--format",
     .choices = {"text", "csv", "json"},
     .commands = kEvery,
     .help = {{kScan, kScanFormatHelp},
              {kOverviewCommand, kOverviewFormatHelp},
              {kNowCommand, kNowFormatHelp},
              {kMatches, kMatchesFormatHelp}}},
    {.name = "--clock", .choices = {"utc", "zone"}, .commands = kWindow, .help = {{kWindow, kClockHelp}}},
    {.name = "--match",
     .value = "KMH",
     .commands = kSpanning,
     .help = {{kWindow, kMatchHelp}, {kMatches, kMatchesMatchHelp}}},
    {.name = "--match-on",
     .choices = {"doppler", "true-sky", "moon"},
     .commands = kSpanning,
     .help = {{kWindow, kMatchOnHelp}, {kMatches, kMatchesMatchOnHelp}}},
    {.name = "--plot",
     .value = "FILE.svg",
     .commands = kSpanning,
     .hint = ValueHint::kSvgFile,
     .help = {{kWindow, "also draw every site's Doppler velocity over the window\n"}, {kMatches, kMatchesPlotHelp}}},
    {.name = "--true-sky", .commands = kFigures, .help = {{kWindow, kTrueSkyHelp}, {kNowCommand, kNowTrueSkyHelp}}},
    {.name = "--moon",
     .commands = kFigures,
     .help = {{kWindow, kMoonHelp}, {kNowCommand, "the same for the real sky's Moon figures\n"}}},
    {.name = "--echo", .commands = kScan | kNowCommand, .help = {{kScan | kNowCommand, kEchoHelp}}},
    {.name = "--rate", .choices = {"hour", "instant"}, .commands = kWindow, .help = {{kWindow, kRateHelp}}},
    {.name = "--freq", .value = "MHZ", .commands = kFigures, .help = {{kFigures, kFreqHelp}}},
    {.name = "--printer",
     .value = "TARGET",
     .commands = kSpanning,
     .hint = ValueHint::kFile,
     .help = {{kSpanning, kPrinterHelp}}},
    {.name = "--printer-timeout",
     .value = "SECONDS",
     .commands = kSpanning,
     .help = {{kSpanning, kPrinterTimeoutHelp}}},
    {.name = "--watch", .commands = kNowCommand, .help = {{kNowCommand, kWatchHelp}}},
    {.name = "--rig", .value = "[HOST][:PORT]", .commands = kNowCommand, .help = {{kNowCommand, kRigHelp}}},
    {.name = "--track",
     .choices = {"sun", "moon", "echo"},
     .commands = kNowCommand,
     .help = {{kNowCommand, kTrackHelp}}},
    {.name = "--every",
     .value = "SECONDS",
     .commands = kNowCommand,
     .help = {{kNowCommand, "with --rig, the step of the updates (1 to 3600; 1)\n"}}},
    {.name = "--help", .shortName = "-h", .commands = kEvery, .help = {{kEvery, "show this text\n"}}, .informs = true},
};

// IsPrintoutCommand accepts exactly these words. A new one also needs its bit in
// PrintoutCommandBit, which would otherwise treat it as scan, and a place in the masks of the
// options it takes.
const char* const kCommandNames[] = {"scan", "overview", "now", "matches"};

}  // namespace

// Hands out the table itself, not a copy. It is built during the program's start-up, so
// initialisers of globals in other source files must not rely on it.
const std::vector<OptionSpec>& PrintoutOptions() { return kOptions; }

// The list is built at the first call and kept until the program ends, so callers may hold the
// reference.
const std::vector<std::string>& PrintoutCommands() {
  static const std::vector<std::string> names(std::begin(kCommandNames), std::end(kCommandNames));
  return names;
}

// A word that is none of the other three, even an unknown one, gets scan's bit. A caller that must
// tell them apart has to check the word first, for instance with IsPrintoutCommand.
unsigned PrintoutCommandBit(const std::string& command) {
  if (command == "matches") return kMatchesCommand;
  return command == "overview" ? kOverviewCommand : command == "now" ? kNowCommand : kScanCommand;
}

// Looks the option up by its long name: "--clock" gives utc and zone. An option with a free value,
// such as "--year", and a name that is not in the table both give an empty list, so an empty
// result does not show that the option is unknown. The short name "-h" is not searched.
std::vector<const char*> ChoicesOf(const std::string& name) {
  for (const OptionSpec& o : kOptions) {
    if (name == o.name) return o.choices;
  }
  return {};
}

}  // namespace heliovel
