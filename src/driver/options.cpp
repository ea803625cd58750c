#include "driver/options.h"

#include <cstdlib>

#include "textio/printer_target.h"

namespace heliovel {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      line.action = CommandLine::Action::kHelp;
      return line;
    }
    if (a == "--version") {
      line.action = CommandLine::Action::kVersion;
      return line;
    }
    if (a == "--printer") {
      if (i + 1 >= args.size()) {
        line.action = CommandLine::Action::kUsageError;
        line.error = "option '--printer' needs a value (a device or file path, or |COMMAND)";
        return line;
      }
      line.printerTarget = args[++i];
      continue;
    }
    if (a.rfind("--printer=", 0) == 0) {
      line.printerTarget = a.substr(10);
      continue;
    }
    line.action = CommandLine::Action::kUsageError;
    line.error = (a.size() > 1 && a[0] == '-') ? "unknown option '" + a + "'" : "unexpected argument '" + a + "'";
    return line;
  }
  return line;
}

std::string ChoosePrinterTarget(const CommandLine& line) {
  if (line.printerTarget) return *line.printerTarget;
  const char* env = std::getenv("HELIOVEL_PRINTER");
  if (env != nullptr && *env != '\0') return env;
  return std::string(kDefaultPrinterTarget);
}

std::string UsageText() {
  return "Usage: heliovel [--printer TARGET]\n"
         "       heliovel scan|overview --site LAT,LON[,ELEV] ... (see heliovel scan --help)\n"
         "       heliovel --help | --version\n"
         "\n"
         "Works through the days hour by hour for an observer's site and a starting date:\n"
         "every hour it prints the day's almanac (Sun and Moon rise, set and transit,\n"
         "twilights, the Moon's phase and age) and the Earth-Sun Doppler velocity, and on\n"
         "request adds a row to a printed table. It runs until the break key (Ctrl+C).\n"
         "'scan' (one row per hour) and 'overview' (one row per day) print the same figures\n"
         "for one or several sites over a window of dates, as text, CSV or a plot.\n"
         "\n"
         "Options:\n"
         "  --printer TARGET  where the hardcopy goes: a device or file path (created or\n"
         "                    truncated), or |COMMAND, a print spooler run without a shell\n"
         "                    that reads the pages on its standard input. Default: |lp\n"
         "  --help            show this text and exit\n"
         "  --version         show the version and exit\n"
         "\n"
         "Environment:\n"
         "  HELIOVEL_PRINTER   the printer target when --printer is not given\n"
         "  SOURCE_DATE_EPOCH  seconds since 1970 (UTC): the run date on the printed pages\n"
         "\n"
         "Exit status:\n"
         "  0  ended by the break key, the end of the answers, or a printer failure\n"
         "  1  the screen output could not be written\n"
         "  2  a wrong option or argument\n";
}

}  // namespace heliovel
