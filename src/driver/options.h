#pragma once
// The command line of the interactive program.
#include <optional>
#include <string>
#include <vector>

#include "textio/option_table.h"

namespace heliovel {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::optional<std::string> printerTarget;     // from --printer
  std::optional<double> printerTimeoutSeconds;  // from --printer-timeout: above 0, at most a day
  std::string error;                            // for kUsageError: one line
};

// ParseCommandLine: args are the program's words after its name; commands, the words that
// name a command of their own (such as "scan"), are suggested for a misspelled argument.
// --help or --version anywhere on the line (the first of them) decides the action, whatever
// else the line holds; otherwise its first wrong word makes it a usage error.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::vector<std::string>& commands = {});

// The printer target: --printer, else HELIOVEL_PRINTER, else the system's spooler.
std::string ChoosePrinterTarget(const CommandLine& line);

// ChoosePrinterTimeout: the printer timeout in seconds: --printer-timeout, else
// HELIOVEL_PRINTER_TIMEOUT, else 30. Gives false, with the reason in error, for a value that
// is not a timeout.
bool ChoosePrinterTimeout(const CommandLine& line, double& seconds, std::string& error);

// ProgramOptions: the interactive program's options, its one table (the command bit 1).
const std::vector<OptionSpec>& ProgramOptions();

// The text of --help.
std::string UsageText();

}  // namespace heliovel
