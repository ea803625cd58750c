#include "commands/printout_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "commands/matches_command.h"
#include "commands/now.h"
#include "commands/printout_options.h"
#include "commands/printout_usage.h"
#include "commands/request.h"
#include "commands/window_choice.h"
#include "figures/ordered_work.h"
#include "figures/progress.h"
#include "figures/window.h"
#include "figures/window_source.h"
#include "forms/csv_form.h"
#include "forms/json_lines.h"
#include "forms/output_sink.h"
#include "forms/text_form.h"
#include "plot/plot.h"
#include "textio/device.h"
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

// PrinterTimeout: --printer-timeout, else HELIOVEL_PRINTER_TIMEOUT when set, else the
// default, as the interactive program chooses it. Throws RequestError for a bad variable.
double PrinterTimeout(const PrintoutRequest& request) {
  if (request.printerTimeoutSeconds) return *request.printerTimeoutSeconds;
  const char* env = std::getenv("HELIOVEL_PRINTER_TIMEOUT");
  if (env == nullptr || *env == '\0') return kDefaultPrinterTimeout;
  double seconds = 0;
  if (!ParsePrinterTimeout(env, seconds)) {
    throw RequestError{"HELIOVEL_PRINTER_TIMEOUT takes seconds above 0 and at most 86400 (such as 30 or 2.5), not '" +
                       ShownText(env) + "'"};
  }
  return seconds;
}

}  // namespace

bool IsPrintoutCommand(const std::string& word) {
  const std::vector<std::string>& names = PrintoutCommands();
  return std::find(names.begin(), names.end(), word) != names.end();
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
      if (WriteStandardOutput(PrintoutUsage(command))) return 0;
      Complain(command, "standard output could not be written");
      return 1;
    }
    if (request.kind == PrintoutKind::kNow) return RunNow(request);
    if (request.plotPath && !PlotAvailable()) throw RequestError{WritePlot(read.printout, *request.plotPath)};
    if (request.printerTarget) {
      // A spooler command that can't be one is refused before anything is computed.
      if (const std::string why = CheckPrinterTarget(*request.printerTarget); !why.empty())
        throw RequestError{"bad value '" + *request.printerTarget + "' for --printer: " + why};
      read.printerTimeout = PrinterTimeout(request);
    }
    const WindowChoice window = ChooseWindow(request);
    read.printout.centre = window.classicApsis;
    read.printout.realCentre = window.realApsis;
    read.printout.kind = request.kind;
    read.printout.siteSpecs = request.siteSpecs;
    read.printout.freqMhz = request.freqMhz;
    read.printout.echo = request.echo;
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
    Complain(command, "printer " + ShownText(target) + ": " + failure.message);
    // The spooler's own words after it, as the interactive program shows them.
    for (const std::string& line : PrinterDetailLines(failure.detail)) std::fprintf(stderr, "%s\n", line.c_str());
    return 1;
  }
  return 0;
}

// WriteLongPlot: the plot of a long window, from a pass over it paired by zone clock.
std::string WriteLongPlot(const PrintoutRequest& request, const Printout& printout, const CivilDate& first,
                          const CivilDate& last, Progress& progress) {
  WindowSource source(request.sites, first, last, request.matchKmh, request.trueSky, request.moon, request.matchOn,
                      RowClock::kZone);
  source.UseRate(request.rate);
  source.ShowProgress(&progress);
  const PlotPicture picture = MakeLongPlotPicture(printout, source);
  progress.Erase();
  return WritePlot(picture, *request.plotPath);
}

// DrawMatchesPlot: the scan's plot of the window of `matches` (its figures of --match-on);
// 0, or 1 after reporting a failure.
int DrawMatchesPlot(const PrintoutRequest& request, Printout& printout, const CivilDate& first, const CivilDate& last) {
  PrintoutRequest scan = request;
  scan.kind = PrintoutKind::kScan;
  scan.trueSky = request.matchOn == MatchKind::kTrueSky;
  scan.moon = request.matchOn == MatchKind::kMoon;
  printout.kind = PrintoutKind::kScan;
  Progress progress("matches");
  const auto days = static_cast<std::size_t>(DaysSinceEpoch(last) - DaysSinceEpoch(first) + 1);
  std::string error;
  if (PlotHoldsWindow(days)) {
    printout.figures = ComputeWindow(scan.sites, first, last, scan.matchKmh, scan.trueSky, scan.moon, scan.matchOn);
    error = WritePlot(printout, *scan.plotPath);
  } else {
    error = WriteLongPlot(scan, printout, first, last, progress);
  }
  if (error.empty()) return 0;
  Complain("matches", "plot: " + error);
  return 1;
}

// RowSource: the window's rows as the printout reads them: from the plot's figures in memory
// where they pair by zone clock, else computed as they are written.
WindowSource RowSource(const PrintoutRequest& request, const Printout& printout, const CivilDate& first,
                       const CivilDate& last, bool plotInMemory) {
  const bool byInstant = request.clock == RowClock::kUtc && request.sites.size() >= 2;
  WindowSource source = plotInMemory && !byInstant
                            ? WindowSource(printout.figures)
                            : WindowSource(request.sites, first, last, request.matchKmh, request.trueSky, request.moon,
                                           request.matchOn, request.clock);
  source.UseRate(request.rate);
  return source;
}

// DrawPlot: the printout's plot, from its figures in memory or (a long window) a pass of its
// own; 0, or 1 after reporting its failure.
int DrawPlot(const std::string& command, const PrintoutRequest& request, const Printout& printout,
             const CivilDate& first, const CivilDate& last, bool plotInMemory, Progress& progress) {
  const std::string error =
      plotInMemory ? WritePlot(printout, *request.plotPath) : WriteLongPlot(request, printout, first, last, progress);
  if (error.empty()) return 0;
  Complain(command, "plot: " + ShownText(error));
  return 1;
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
  if (request.kind == PrintoutKind::kMatches) {
    const int status = RunMatches(request, first, last, read.printerTimeout);
    return request.plotPath && DrawMatchesPlot(request, printout, first, last) != 0 ? 1 : status;
  }

  LimitMemoryForThreads();
  // Only the plot needs every pass at once; otherwise the rows are written as they are
  // computed. The plot's figures are each site's zone-clock days; rows paired by UTC instant
  // are computed again, their sites' days reaching beyond the window's. A long window's plot
  // is drawn as ranges from a pass of its own, holding its picture, not the window.
  const auto days = static_cast<std::size_t>(DaysSinceEpoch(last) - DaysSinceEpoch(first) + 1);
  const bool plotInMemory = request.plotPath && PlotHoldsWindow(days);
  if (plotInMemory) {
    printout.figures = ComputeWindow(request.sites, first, last, request.matchKmh, request.trueSky, request.moon,
                                     request.matchOn, request.rate);
  }
  WindowSource source = RowSource(request, printout, first, last, plotInMemory);
  Progress progress(command);
  source.ShowProgress(&progress);
  // The passes over the window: the CSV's, and the text form's one (its bands and pages are
  // laid out from its spool).
  // JSON Lines are the CSV's rows turned into objects as they are written.
  const bool csv = request.format != OutputFormat::kText;
  const bool textForms = !csv || request.printerTarget;
  const bool plotPass = request.plotPath && !plotInMemory;
  progress.PlanPasses((csv ? 1 : 0) + (textForms ? 1 : 0) + (plotPass ? 1 : 0));
  std::optional<TextPrintout> text;
  auto textForm = [&]() -> const TextPrintout& {
    if (!text) {
      text.emplace(source, printout, std::nullopt, TallyMatchSpans(request, first, last));
    }
    return *text;
  };

  int status = 0;
  // The text form keeps its rows in a temporary file between its pass and its bands.
  try {
    OutputSink out(STDOUT_FILENO);
    TextPut put = [&out](std::string_view bytes) { return out.Write(bytes); };
    JsonLines json(put);
    if (request.format == OutputFormat::kJson) put = json.AsPut();
    const bool written =
        csv ? WriteCsv(source, printout.kind, put, printout.freqMhz, printout.siteSpecs, nullptr, request.echo)
            : WriteText(textForm(), put);
    const bool flushed = written && out.Flush();
    progress.Erase();
    if (!flushed) {
      Complain(command, "standard output could not be written");
      status = 1;
    }
    if (request.plotPath && DrawPlot(command, request, printout, first, last, plotInMemory, progress) != 0) status = 1;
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
