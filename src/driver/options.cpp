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
    if (a == "--printer-timeout") {
      if (i + 1 >= args.size()) {
        line.action = CommandLine::Action::kUsageError;
        line.error = "option '--printer-timeout' needs a value (seconds)";
        return line;
      }
      line.printerTimeout = args[++i];
      continue;
    }
    if (a.rfind("--printer-timeout=", 0) == 0) {
      line.printerTimeout = a.substr(18);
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

bool ParsePrinterTimeout(const std::string& text, double& seconds) {
  // By hand rather than strtod: no locale, no exponents, no blanks.
  std::size_t i = 0;
  double whole = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') whole = whole * 10 + (text[i++] - '0');
  if (i == 0) return false;
  double fraction = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    const std::size_t first = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      fraction += (text[i++] - '0') * scale;
      scale /= 10;
    }
    if (i == first) return false;
  }
  if (i != text.size()) return false;
  const double value = whole + fraction;
  if (!(value > 0) || value > kMaxPrinterTimeout) return false;
  seconds = value;
  return true;
}

bool ChoosePrinterTimeout(const CommandLine& line, double& seconds, std::string& error) {
  std::string text;
  std::string source;
  if (line.printerTimeout) {
    text = *line.printerTimeout;
    source = "option '--printer-timeout'";
  } else if (const char* env = std::getenv("HELIOVEL_PRINTER_TIMEOUT"); env != nullptr && *env != '\0') {
    text = env;
    source = "HELIOVEL_PRINTER_TIMEOUT";
  } else {
    seconds = kDefaultPrinterTimeout;
    return true;
  }
  if (ParsePrinterTimeout(text, seconds)) return true;
  error = source + " takes seconds above 0 and at most 1000000 (such as 30 or 2.5), not '" + text + "'";
  return false;
}

std::string UsageText() {
  return "Usage: heliovel [--printer TARGET] [--printer-timeout SECONDS]\n"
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
         "                    that reads the pages on its standard input; its words are\n"
         "                    split as a shell splits them (quotes, backslashes), with\n"
         "                    nothing expanded. Default: |lp\n"
         "  --printer-timeout SECONDS\n"
         "                    how long the printer may take no byte before the run ends\n"
         "                    with \"Device timeout\". Default: 30\n"
         "  --help            show this text and exit\n"
         "  --version         show the version and exit\n"
         "\n"
         "Environment:\n"
         "  HELIOVEL_PRINTER   the printer target when --printer is not given\n"
         "  HELIOVEL_PRINTER_TIMEOUT  the printer timeout when --printer-timeout is not given\n"
         "  SOURCE_DATE_EPOCH  seconds since 1970 (UTC): the run date on the printed pages\n"
         "\n"
         "Exit status:\n"
         "  0  ended by the break key, the end of the answers, or a printer failure\n"
         "  1  the screen output (or this text) could not be written\n"
         "  2  a wrong option or argument\n";
}

}  // namespace heliovel
