/*
 * Reads the interactive program's command line, settles the printer's target and timeout, and
 * builds the help text. One table of options drives both the parsing and the option lines of the
 * help, which keeps the two in step. ParseCommandLine records what was given, or a refusal with
 * its message; the two Choose functions run on its result and take the option first, then the
 * environment variable, then the default.
 */
#include "driver/options.h"

#include <algorithm>
#include <cstdlib>

#include "textio/command_words.h"
#include "textio/printer_target.h"
#include "textio/text_functions.h"

namespace heliovel {
namespace {

// The interactive program's options, in the order its --help lists them; the program is
// the one command, bit 1.
const std::vector<OptionSpec> kOptions = {
    {.name = "--printer",
     .value = "TARGET",
     .commands = 1,
     .hint = ValueHint::kFile,
     .help = {{1,
               "where the hardcopy goes: a device or file path (created or\n"
               "                    truncated), or |COMMAND, a print spooler run without a shell\n"
               "                    that reads the pages on its standard input; its words are\n"
               "                    split as a shell splits them (quotes, backslashes), with\n"
               "                    nothing expanded. Default: |lp\n"}}},
    {.name = "--printer-timeout",
     .value = "SECONDS",
     .commands = 1,
     .help = {{1,
               "\n"
               "                    how long the printer may take no byte before the run ends\n"
               "                    with \"Device timeout\" (above 0, at most 86400). Default: 30\n"}}},
    {.name = "--help", .shortName = "-h", .commands = 1, .help = {{1, "show this text and exit\n"}}, .informs = true},
    {.name = "--version", .commands = 1, .help = {{1, "show the version and exit\n"}}, .informs = true},
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& commands) {
  CommandLine line;
  const CommandWords words = ReadCommandWords(kOptions, args);
  // Returns a copy of line, so one return statement both marks the error and leaves
  // ParseCommandLine.
  auto refuse = [&line](std::string message) {
    line.action = CommandLine::Action::kUsageError;
    line.error = std::move(message);
    return line;
  };
  // Checked before values and faults, so a reported request for help or the version wins over
  // them. Whatever is not --help is taken for --version: a third informing option would need its
  // own case.
  if (!words.informing.empty()) {
    line.action = words.informing == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
    return line;
  }
  for (const GivenOption& o : words.given) {
    if (o.name == "--printer") {
      if (o.value.empty()) return refuse("option '--printer' needs a value (a device or file path, or |COMMAND)");
      line.printerTarget = o.value;
    } else {  // --printer-timeout
      // An entry not named --printer is parsed as seconds, so a new option with a value needs a
      // branch of its own above.
      double s = 0;
      if (!ParsePrinterTimeout(o.value, s)) {
        return refuse("bad value '" + ShownText(o.value) +
                      "' for --printer-timeout: a number of seconds above 0, at most 86400, is needed");
      }
      line.printerTimeoutSeconds = s;
    }
  }
  // Faults wait until the given values are checked: when there are both, the bad value is what
  // gets reported.
  if (words.fault == WordFault::kNone) return line;
  if (words.fault == WordFault::kMissingValue && words.word == "--printer") {
    return refuse("option '--printer' needs a value (a device or file path, or |COMMAND)");
  }
  // main looks for a command only in the first word, so in 'heliovel --printer x scan' the word
  // scan ends up here and the message says where it belongs.
  if (words.fault == WordFault::kUnexpectedArgument &&
      std::find(commands.begin(), commands.end(), words.word) != commands.end()) {
    return refuse("unexpected argument '" + words.word + "': a command is the first word, as in 'heliovel " +
                  words.word + " --help'");
  }
  return refuse(FaultText(words, kOptions, commands));
}

std::string ChoosePrinterTarget(const CommandLine& line) {
  if (line.printerTarget) return *line.printerTarget;
  const char* env = std::getenv("HELIOVEL_PRINTER");
  // An empty variable counts as not set, whereas an empty --printer value is refused.
  if (env != nullptr && *env != '\0') return env;
  return std::string(kDefaultPrinterTarget);
}

// On false, error holds the message and main ends with status 2. ParseCommandLine has already
// checked the option's value, so only the variable is parsed here, and a bad variable goes unread
// when the option is given.
bool ChoosePrinterTimeout(const CommandLine& line, double& seconds, std::string& error) {
  std::string text;
  std::string source;
  if (line.printerTimeoutSeconds) {
    seconds = *line.printerTimeoutSeconds;
    return true;
  }
  if (const char* env = std::getenv("HELIOVEL_PRINTER_TIMEOUT"); env != nullptr && *env != '\0') {
    text = env;
    source = "HELIOVEL_PRINTER_TIMEOUT";
  } else {
    seconds = kDefaultPrinterTimeout;
    return true;
  }
  if (ParsePrinterTimeout(text, seconds)) return true;
  error = source + " takes seconds above 0 and at most 86400 (such as 30 or 2.5), not '" + ShownText(text) + "'";
  return false;
}

// The table is built while the program starts, so initializers of globals in other sources must
// not call this.
const std::vector<OptionSpec>& ProgramOptions() { return kOptions; }

// The option lines come from the table, but the synopsis and the environment section are written
// by hand and have to be changed along with it.
std::string UsageText() {
  return "Usage: heliovel [--printer TARGET] [--printer-timeout SECONDS]\n"
         "       heliovel scan|overview|now --site LAT,LON[,ELEV] ... (see their --help)\n"
         "       heliovel matches --site ... --site ... (see its --help)\n"
         "       heliovel --help | --version\n"
         "\n"
         "Works through the days hour by hour for an observer's site and a starting date:\n"
         "every hour it prints the day's almanac (Sun and Moon rise, set and transit,\n"
         "twilights, the Moon's phase and age) and the Earth-Sun Doppler velocity, and on\n"
         "request adds a row to a printed table. It runs until the break key (Ctrl+C).\n"
         "'scan' (one row per hour) and 'overview' (one row per day) print the same figures\n"
         "for one or several sites over a window of dates, as text, CSV or a plot; 'now'\n"
         "prints them for the hour that is running.\n"
         "'matches' gives, to the second, the spans at which several sites match.\n"
         "\n"
         "Options:\n" +
         OptionLines(kOptions, 1) +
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
