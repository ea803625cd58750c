#include "commands/printout_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "commands/now.h"
#include "commands/request.h"
#include "commands/window_choice.h"
#include "figures/ordered_work.h"
#include "figures/progress.h"
#include "figures/window.h"
#include "figures/window_source.h"
#include "forms/csv_form.h"
#include "forms/output_sink.h"
#include "forms/text_form.h"
#include "plot/plot.h"
#include "textio/printer_target.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

// Complain: the one line of a refusal or failure on standard error.
void Complain(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "heliovel %s: %s\n", command.c_str(), message.c_str());
}

// Refused: a wrong command line, its one line and the hint where to look.
void Refused(const std::string& command, const std::string& message) {
  Complain(command, message);
  std::fprintf(stderr, "Try 'heliovel %s --help' for more information.\n", command.c_str());
}

// Writes text to standard output; false when it could not be written.
bool WriteOut(const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// PrinterTimeout: --printer-timeout, else HELIOVEL_PRINTER_TIMEOUT when set, else the
// default, as the interactive program chooses it. Throws RequestError for a bad variable.
double PrinterTimeout(const PrintoutRequest& request) {
  if (request.printerTimeoutSeconds) return *request.printerTimeoutSeconds;
  const char* env = std::getenv("HELIOVEL_PRINTER_TIMEOUT");
  if (env == nullptr || *env == '\0') return kDefaultPrinterTimeout;
  double seconds = 0;
  if (!ParsePrinterTimeout(env, seconds)) {
    throw RequestError{"HELIOVEL_PRINTER_TIMEOUT takes seconds above 0 and at most 86400 (such as 30 or 2.5), not '" +
                       std::string(env) + "'"};
  }
  return seconds;
}

}  // namespace

bool IsPrintoutCommand(const std::string& word) {
  const std::vector<std::string>& names = PrintoutCommands();
  return std::find(names.begin(), names.end(), word) != names.end();
}

namespace {

// The lines of options that more than one printout takes.
const char* const kSiteHelp =
    "  --site LAT,LON[,ELEV][,ZONE] | NAME\n"
    "                    latitude 46 or 46N, south 33.87S or -33.87; longitude 124\n"
    "                    or 124W (bare numbers west, up to 360), east 151.21E or\n"
    "                    -151.21; write 0N, 0E for the equator and Greenwich;\n"
    "                    elevation in feet (164, 164ft) or metres (50m), default 0;\n"
    "                    ZONE an IANA time zone (Europe/Berlin) for the rows' real\n"
    "                    local time; NAME a site of the sites file (below); repeat\n"
    "                    for more sites\n";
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
const char* const kTrueSkyHelp =
    "  --true-sky        also the true-sky figures beside the classic ones: in the\n"
    "                    text and CSV, the topocentric and geocentric change of the\n"
    "                    Earth-Sun range over the zone clock hour (km/h, positive\n"
    "                    while it grows)";
const char* const kMoonHelp =
    "  --moon            also the real sky's Moon figures (the classic model has\n"
    "                    none): the change over the hour of the site's and of the\n"
    "                    Earth's centre's distance to the Moon, and of the Moon-Sun\n"
    "                    distance (km/h, positive while it grows)";
const char* const kFreqHelp =
    "  --freq MHZ        also, for each velocity shown, the Doppler shift in Hz of a\n"
    "                    signal of MHZ megahertz, -f * v / c: negative while the\n"
    "                    distance grows, positive while it shrinks; formed as\n"
    "                    -(MHZ * 1e6) * (v / 3600) / 299792.458 from v in km/h;\n"
    "                    text to one decimal (rounded), CSV in full in _hz columns\n"
    "                    (MHZ above 0, at most 1e9)\n";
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
const char* const kOverviewCsvHelp =
    "The CSV's columns: date,site,latitude_deg,longitude_deg,elevation_ft,\n"
    "zone_meridian_deg, the classic day figures sun_distance_au to\n"
    "doppler_highest_hour, then true_sky_* (--true-sky), moon_* (--moon), an _hz\n"
    "column for each of those velocities in the same order (--freq), and\n"
    "matched_hours (two sites or more).\n";
const char* const kExitHelp =
    "\n"
    "Exit status: 0 done, 1 an output could not be written, 2 a wrong option or\n"
    "value.\n";

// NowUsage: the text of `heliovel now --help`.
std::string NowUsage() {
  std::string text =
      "Usage: heliovel now --site LAT,LON[,ELEV][,ZONE]|NAME [--site ...] [options]\n"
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
  text += kSiteHelp;
  text +=
      "  --format text|csv text: 80 columns, a block of columns per site (default);\n"
      "                    csv: RFC 4180, one row per site, numbers in the shortest\n"
      "                    digits that read back to the same double\n";
  text +=
      "  --true-sky        taken as scan takes it; where the true sky is built, its\n"
      "                    figures are always shown\n"
      "  --moon            the same for the real sky's Moon figures\n";
  text += kFreqHelp;
  text +=
      "  --watch           at a terminal, repaint in place when the hour changes,\n"
      "                    until the break key (Ctrl+C, exit status 0); written once\n"
      "                    when standard output is not a terminal\n"
      "  --help            show this text\n";
  text += kSitesNote;
  if (!TrueSkyAvailable()) text += "\nThis heliovel was built without ERFA: --true-sky is refused, and so is --moon.\n";
  return text + kExitHelp;
}

}  // namespace

std::string PrintoutUsage(const std::string& command) {
  if (command == "now") return NowUsage();
  const bool scan = command == "scan";
  std::string text;
  if (scan) {
    text =
        "Usage: heliovel scan --site LAT,LON[,ELEV][,ZONE]|NAME [--site ...]\n"
        "         (--around perihelion|aphelion --year Y [--before N] [--after N]\n"
        "          | --from YYYY-MM-DD --to YYYY-MM-DD) [options]\n"
        "\n"
        "Printout #2, for scanners: one row per hour with each site's Sun distance and\n"
        "declination, geocentric separation velocity and Doppler velocity.\n";
  } else {
    text =
        "Usage: heliovel overview --site LAT,LON[,ELEV][,ZONE]|NAME [--site ...]\n"
        "         --from YYYY-MM-DD --to YYYY-MM-DD [options]\n"
        "\n"
        "Printout #1, a longer date span at a glance: one row per day with each site's\n"
        "Sun distance, declination and geocentric velocity at 00:00, and the day's\n"
        "lowest and highest Doppler velocity with their hours.\n";
  }
  text += "\n";
  text += kSiteHelp;
  if (scan) {
    text +=
        "  --around perihelion|aphelion  centre the window on the day of that apsis\n"
        "                    of year Y\n"
        "  --apsis real|classic  with --around, real (default where the true sky is\n"
        "                    built): the minute at which the Earth's centre is nearest\n"
        "                    to or farthest from the Sun, from the true sky; the window\n"
        "                    is centred on its UTC date, and the notes give it in UTC\n"
        "                    with the classic hour beside it; classic: the day this\n"
        "                    program's Sun model places it, the hour at which site 1's\n"
        "                    geocentric velocity changes sign (site 1's zone clock)\n"
        "  --year Y          the year of --around (1 to 9999)\n"
        "  --before N, --after N  days before and after that day (default 10 each)\n";
  }
  text +=
      "  --from YYYY-MM-DD, --to YYYY-MM-DD  the first and last date of the window\n"
      "  --format text|csv text: 80 columns, a block of columns per site (default);\n"
      "                    csv: RFC 4180, one row per site and " +
      std::string(scan ? "hour" : "day") +
      ", numbers in\n"
      "                    the shortest digits that read back to the same double\n"
      "  --clock utc|zone  how the rows of several sites are paired: utc (default),\n"
      "                    the figures of the same UTC instant; zone, those of the\n"
      "                    same hour of each site's own zone clock (below)\n"
      "  --match KMH       with two or more sites, mark the hours at which all\n"
      "                    velocities of the --match-on kind lie within KMH km/h\n"
      "                    (default 10)\n"
      "  --match-on doppler|true-sky|moon  the velocities --match compares: the\n"
      "                    classic Doppler velocity (default), the true-sky\n"
      "                    topocentric change (needs --true-sky) or the topocentric\n"
      "                    change of the Moon's distance (needs --moon)\n"
      "  --plot FILE.svg   also draw every site's Doppler velocity over the window\n";
  text += kTrueSkyHelp + std::string("; in the plot, a dashed curve per site\n");
  text += kMoonHelp + std::string("; in the\n                    plot, a curve per site\n");
  text += kFreqHelp;
  text +=
      "  --printer TARGET  also send the text form to the printer, in pages: a device\n"
      "                    or file path, or |COMMAND (a spooler, run without a shell)\n"
      "  --printer-timeout SECONDS  with --printer, how long the printer may take no\n"
      "                    byte before the printout ends with \"Device timeout\"\n"
      "                    (above 0, at most 86400; default 30)\n"
      "  --help            show this text\n";
  text += kSitesNote;
  text +=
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
  text +=
      "\n"
      "Classic figures come from this program's own compact Sun model and its\n"
      "hour-to-hour differences, as the interactive report prints them. True-sky\n"
      "figures are the real change of the Earth-Sun range over the same zone clock\n"
      "hour, from the IAU's standard routines (ERFA): topocentric from the site,\n"
      "geocentric from the Earth's centre.\n";
  if (scan) {
    text += "A row's true-sky figures span its own hour, from HH:00 to an hour later.\n";
  } else {
    text +=
        "A day's true-sky figures mirror its classic ones: the geocentric change over\n"
        "00:00 to 01:00, and the day's lowest and highest topocentric change over an\n"
        "hour, each with the hour it begins at. Its Moon figures are chosen alike.\n";
  }
  if (!TrueSkyAvailable()) {
    text += scan ? "This heliovel was built without ERFA: --true-sky is refused, and so are\n"
                   "--moon and --apsis real; --around centres on the classic apsis.\n"
                 : "This heliovel was built without ERFA: --true-sky is refused, and so is --moon.\n";
  }
  return text + kExitHelp;
}

namespace {

// What the command line asks for, read and checked before anything is computed.
struct ReadCommand {
  PrintoutRequest request;
  Printout printout;  // its kind, centres, sites and frequency
  CivilDate first;
  CivilDate last;
  double printerTimeout = kDefaultPrinterTimeout;
};

// ReadPrintoutCommand: the command line into `read`; an exit status when the command ends
// here (its help, `now`, or a refusal, which it reports).
std::optional<int> ReadPrintoutCommand(const std::vector<std::string>& args, ReadCommand& read) {
  const std::string& command = args.at(0);
  PrintoutRequest& request = read.request;
  try {
    request = ParsePrintoutRequest(args);
    if (request.help) {
      if (WriteOut(PrintoutUsage(command))) return 0;
      Complain(command, "standard output could not be written");
      return 1;
    }
    if (request.kind == PrintoutKind::kNow) return RunNow(request);
    if (request.plotPath && !PlotAvailable()) throw RequestError{WritePlot(read.printout, *request.plotPath)};
    if (request.printerTarget) read.printerTimeout = PrinterTimeout(request);
    const WindowChoice window = ChooseWindow(request);
    read.printout.centre = window.classicApsis;
    read.printout.realCentre = window.realApsis;
    read.printout.kind = request.kind;
    read.printout.siteSpecs = request.siteSpecs;
    read.printout.freqMhz = request.freqMhz;
    read.first = window.first;
    read.last = window.last;
  } catch (const RequestError& error) {
    Refused(command, error.message);
    return 2;
  }
  return std::nullopt;
}

// PrintOnPrinter: the text form's pages on the printer target; 0, or 1 after reporting its
// failure.
int PrintOnPrinter(const std::string& command, const std::string& target, double timeout, const TextPrintout& text,
                   Progress& progress) {
  Printer printer(target);
  printer.SetTimeout(timeout);
  try {
    PrintPages(printer, text, SystemDateText());
    printer.Close();
    progress.Erase();
  } catch (const PrinterFailure& failure) {
    printer.CloseQuietly();
    progress.Erase();
    Complain(command, "printer " + target + ": " + failure.message);
    return 1;
  }
  return 0;
}

// WriteLongPlot: the plot of a long window, from a pass over it paired by zone clock.
std::string WriteLongPlot(const PrintoutRequest& request, const Printout& printout, const CivilDate& first,
                          const CivilDate& last, Progress& progress) {
  WindowSource source(request.sites, first, last, request.matchKmh, request.trueSky, request.moon, request.matchOn,
                      RowClock::kZone);
  source.ShowProgress(&progress);
  const PlotPicture picture = MakeLongPlotPicture(printout, source);
  progress.Erase();
  return WritePlot(picture, *request.plotPath);
}

}  // namespace

int RunPrintoutCommand(const std::vector<std::string>& args) {
  const std::string& command = args.at(0);
  // A printer or standard output that goes away is reported, not a death by signal.
  IgnoreBrokenPipes();
  ReadCommand read;
  if (const std::optional<int> status = ReadPrintoutCommand(args, read)) return *status;
  const PrintoutRequest& request = read.request;
  Printout& printout = read.printout;
  const CivilDate& first = read.first;
  const CivilDate& last = read.last;

  LimitMemoryForThreads();
  // Only the plot needs every pass at once; otherwise the rows are written as they are
  // computed. The plot's figures are each site's zone-clock days; rows paired by UTC instant
  // are computed again, their sites' days reaching beyond the window's. A long window's plot
  // is drawn as ranges from a pass of its own, holding its picture, not the window.
  const auto days = static_cast<std::size_t>(DaysSinceEpoch(last) - DaysSinceEpoch(first) + 1);
  const bool plotInMemory = request.plotPath && PlotHoldsWindow(days);
  if (plotInMemory) {
    printout.figures =
        ComputeWindow(request.sites, first, last, request.matchKmh, request.trueSky, request.moon, request.matchOn);
  }
  const bool byInstant = request.clock == RowClock::kUtc && request.sites.size() >= 2;
  WindowSource source = plotInMemory && !byInstant
                            ? WindowSource(printout.figures)
                            : WindowSource(request.sites, first, last, request.matchKmh, request.trueSky, request.moon,
                                           request.matchOn, request.clock);
  Progress progress(command);
  source.ShowProgress(&progress);
  // The passes over the window: the CSV's, and the text form's one (its bands and pages are
  // laid out from its spool).
  const bool csv = request.format == OutputFormat::kCsv;
  const bool textForms = !csv || request.printerTarget;
  const bool plotPass = request.plotPath && !plotInMemory;
  progress.PlanPasses((csv ? 1 : 0) + (textForms ? 1 : 0) + (plotPass ? 1 : 0));
  std::optional<TextPrintout> text;
  auto textForm = [&]() -> const TextPrintout& {
    if (!text) {
      text.emplace(source, printout.kind, printout.centre, printout.realCentre, printout.siteSpecs, printout.freqMhz);
    }
    return *text;
  };

  int status = 0;
  // The text form keeps its rows in a temporary file between its pass and its bands.
  try {
    OutputSink out(STDOUT_FILENO);
    const TextPut put = [&out](std::string_view bytes) { return out.Write(bytes); };
    const bool written = request.format == OutputFormat::kCsv
                             ? WriteCsv(source, printout.kind, put, printout.freqMhz, printout.siteSpecs)
                             : WriteText(textForm(), put);
    const bool flushed = written && out.Flush();
    progress.Erase();
    if (!flushed) {
      Complain(command, "standard output could not be written");
      status = 1;
    }
    if (request.plotPath) {
      const std::string error = plotInMemory ? WritePlot(printout, *request.plotPath)
                                             : WriteLongPlot(request, printout, first, last, progress);
      if (!error.empty()) {
        Complain(command, "plot: " + error);
        status = 1;
      }
    }
    if (request.printerTarget &&
        PrintOnPrinter(command, *request.printerTarget, read.printerTimeout, textForm(), progress) != 0) {
      status = 1;
    }
  } catch (const SpoolFailure& failure) {
    progress.Erase();
    Complain(command, failure.message);
    return 1;
  }
  return status;
}

}  // namespace heliovel
