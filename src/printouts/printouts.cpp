/*
 * Carries out one printout command, from its words to the exit status. The words become a request,
 * the request a window of dates, and the window a source of rows that feeds standard output, then
 * the plot, then the printer. Whatever is wrong with the request ends the run with 2 before any
 * row is written. After that a failed output is reported and sets the status to 1, but the outputs
 * after it are still tried.
 */
#include "printouts/printouts.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "printouts/csv_form.h"
#include "printouts/ordered_work.h"
#include "printouts/output_sink.h"
#include "printouts/plot.h"
#include "printouts/request.h"
#include "printouts/text_form.h"
#include "printouts/window.h"
#include "printouts/window_source.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

// Complain: the one line of a refusal or failure on standard error.
void Complain(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "heliovel %s: %s\n", command.c_str(), message.c_str());
}

// Writes text to standard output; false when it could not be written.
bool WriteOut(const std::string& text) {
  // The flush belongs to the test: fwrite may only fill stdio's buffer, so a full disk or closed
  // pipe can stay hidden until the bytes are pushed out.
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

}  // namespace

bool IsPrintoutCommand(const std::string& word) { return word == "scan" || word == "overview"; }

std::string PrintoutUsage(const std::string& command) {
  // Every word but "scan" gets the overview's text, so callers should have asked IsPrintoutCommand
  // first.
  const bool scan = command == "scan";
  std::string text;
  if (scan) {
    text =
        "Usage: heliovel scan --site LAT,LON[,ELEV] [--site ...]\n"
        "         (--around perihelion|aphelion --year Y [--before N] [--after N]\n"
        "          | --from YYYY-MM-DD --to YYYY-MM-DD) [options]\n"
        "\n"
        "Printout #2, for scanners: one row per hour with each site's Sun distance and\n"
        "declination, geocentric separation velocity and Doppler velocity.\n";
  } else {
    text =
        "Usage: heliovel overview --site LAT,LON[,ELEV] [--site ...]\n"
        "         --from YYYY-MM-DD --to YYYY-MM-DD [options]\n"
        "\n"
        "Printout #1, a longer date span at a glance: one row per day with each site's\n"
        "Sun distance, declination and geocentric velocity at 00:00, and the day's\n"
        "lowest and highest Doppler velocity with their hours.\n";
  }
  text +=
      "\n"
      "  --site LAT,LON[,ELEV]  latitude north positive (above 0, at most 90),\n"
      "                    longitude west positive (above 0, at most 360), elevation\n"
      "                    in feet (default 0); repeat for more sites\n";
  // Only the scan's help lists these options; ParsePrintoutRequest refuses the same ones for an
  // overview, so the two places must change together.
  if (scan) {
    text +=
        "  --around perihelion|aphelion  centre the window on that day of year Y as\n"
        "                    this program's Sun model places it: the hour at which\n"
        "                    site 1's geocentric velocity changes sign\n"
        "  --year Y          the year of --around (1 to 9999)\n"
        "  --before N, --after N  days before and after that day (default 10 each)\n";
  }
  text +=
      "  --from YYYY-MM-DD, --to YYYY-MM-DD  the first and last date of the window\n"
      "  --format text|csv text: 80 columns, a block of columns per site (default);\n"
      "                    csv: RFC 4180, one row per site and " + std::string(scan ? "hour" : "day") + ", numbers in\n"
      "                    the shortest digits that read back to the same double\n"
      "  --match KMH       with two or more sites, mark the hours at which all Doppler\n"
      "                    velocities lie within KMH km/h (default 10)\n"
      "  --plot FILE.svg   also draw every site's Doppler velocity over the window\n"
      "  --true-sky        also the true-sky figures beside the classic ones: in the\n"
      "                    text and CSV, the topocentric and geocentric change of the\n"
      "                    Earth-Sun range over the zone clock hour (km/h, positive\n"
      "                    while it grows); in the plot, a dashed curve per site\n"
      "  --printer TARGET  also send the text form to the printer, in pages: a device\n"
      "                    or file path, or |COMMAND (a spooler, run without a shell)\n"
      "  --help            show this text\n"
      "\n"
      "Every classic value comes from the interactive program's own hour pass for\n"
      "that date, hour and site. An interactive run compares its first hour with a\n"
      "fixed 1 AU; this command starts its computation one day before the window, so\n"
      "that every row shown has a real previous hour. Hours are each site's zone\n"
      "clock.\n"
      "\n"
      "Classic figures come from this program's own compact Sun model and its\n"
      "hour-to-hour differences, as the interactive report prints them. True-sky\n"
      "figures are the real change of the Earth-Sun range over the same zone clock\n"
      "hour, from the IAU's standard routines (ERFA): topocentric from the site,\n"
      "geocentric from the Earth's centre.\n";
  if (scan) {
    text +=
        "A row's true-sky figures span its own hour, from HH:00 to an hour later.\n";
  } else {
    text +=
        "A day's true-sky figures mirror its classic ones: the geocentric change over\n"
        "00:00 to 01:00, and the day's lowest and highest topocentric change over an\n"
        "hour, each with the hour it begins at.\n";
  }
  // Tells of the refusal that ParsePrintoutRequest makes on the same test.
  if (!TrueSkyAvailable()) text += "This heliovel was built without ERFA: --true-sky is refused.\n";
  text +=
      "\n"
      "Exit status: 0 done, 1 an output could not be written, 2 a wrong option or\n"
      "value.\n";
  return text;
}

int RunPrintoutCommand(const std::vector<std::string>& args) {
  // args[0] is the command word itself, so args must not be empty: at() would throw outside the
  // try below.
  const std::string& command = args.at(0);
  // A printer or standard output that goes away is reported, not a death by signal.
  IgnoreBrokenPipes();
  PrintoutRequest request;
  Printout printout;
  CivilDate first;
  CivilDate last;
  try {
    request = ParsePrintoutRequest(args);
    // Help is answered before the plot and window checks, since a request returned for --help may
    // have no sites or dates at all.
    if (request.help) {
      if (WriteOut(PrintoutUsage(command))) return 0;
      Complain(command, "standard output could not be written");
      return 1;
    }
    // The printout is still empty here; WritePlot is called only for the text it returns, which
    // becomes the refusal's message. Asking now ends the run before a long computation.
    if (request.plotPath && !PlotAvailable()) throw RequestError{WritePlot(printout, *request.plotPath)};
    // These dates hold for --from and --to; with --around they are replaced below.
    first = request.from;
    last = request.to;
    if (request.around) {
      // Site 1 alone decides the centre, and the window found from it then serves all the sites.
      const std::optional<ApsisPass> centre = FindApsis(request.sites.front(), request.year, *request.around);
      if (!centre) {
        throw RequestError{std::string("no ") + (*request.around == Apsis::kPerihelion ? "perihelion" : "aphelion") +
                           " found in " + std::to_string(request.year) + " for site 1"};
      }
      printout.centre = centre;
      // Both ends count: a centre on 4 January with --before 2 and --after 3 gives 2 to 7 January,
      // six days. The parser has bounded both counts, so the negation cannot overflow.
      first = AddDays(centre->date, -request.daysBefore);
      last = AddDays(centre->date, request.daysAfter);
      // A valid year is not enough, because the day counts can carry either end out of the
      // calendar, as with year 1 and a large --before.
      if (first < kFirstWindowDate || kLastWindowDate < last) {
        throw RequestError{"the window " + IsoDateText(first) + " to " + IsoDateText(last) +
                           " leaves the years 0001 to 9999"};
      }
    }
    printout.kind = request.kind;
  } catch (const RequestError& error) {
    // Refusals thrown by the parser and by the checks above both end here.
    Complain(command, error.message);
    return 2;
  }

  LimitMemoryForThreads();
  // Only the plot needs every pass at once; otherwise the rows are written as they are
  // computed.
  if (request.plotPath) printout.figures = ComputeWindow(request.sites, first, last, request.matchKmh, request.trueSky);
  // With a plot, the rows are read from the figures already in printout, so the text or CSV and
  // the curves come from one computation. Without one, the source gets the sites and dates
  // themselves.
  const WindowSource source = request.plotPath
                                  ? WindowSource(printout.figures)
                                  : WindowSource(request.sites, first, last, request.matchKmh, request.trueSky);
  std::optional<TextPrintout> text;
  // Builds the text form at its first use and hands out the same one afterwards, so standard
  // output and the printer share it. A CSV run without a printer never builds it.
  auto textForm = [&]() -> const TextPrintout& {
    if (!text) text.emplace(source, printout.kind, printout.centre);
    return *text;
  };

  int status = 0;
  OutputSink out(STDOUT_FILENO);
  const TextPut put = [&out](std::string_view bytes) { return out.Write(bytes); };
  // The format chooses only what standard output gets; the printer below is sent the text form
  // even when this is CSV.
  const bool written = request.format == OutputFormat::kCsv ? WriteCsv(source, printout.kind, put) : WriteText(textForm(), put);
  // Flush is tried only after a complete write, and its failure counts as a failed output too.
  if (!written || !out.Flush()) {
    Complain(command, "standard output could not be written");
    status = 1;
  }
  if (request.plotPath) {
    // An empty string means that the plot was written; anything else is the reason it was not.
    const std::string error = WritePlot(printout, *request.plotPath);
    if (!error.empty()) {
      Complain(command, "plot: " + error);
      status = 1;
    }
  }
  if (request.printerTarget) {
    Printer printer(*request.printerTarget);
    try {
      PrintPages(printer, textForm(), SystemDateText());
      // Close stands inside the try so that a failure that shows only at closing is reported like
      // one in the middle of a page.
      printer.Close();
    } catch (const PrinterFailure& failure) {
      // This can follow a failure in PrintPages or in Close itself. The first failure is the one
      // reported.
      printer.CloseQuietly();
      Complain(command, "printer " + *request.printerTarget + ": " + failure.message);
      status = 1;
    }
  }
  return status;
}

}  // namespace heliovel
