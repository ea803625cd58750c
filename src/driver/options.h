#pragma once
// The command line of the interactive program.
#include <optional>
#include <string>
#include <vector>

namespace heliovel {

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  std::optional<std::string> printerTarget;  // from --printer
  std::string error;                          // for kUsageError
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The printer target: --printer, else HELIOVEL_PRINTER, else the system's spooler.
std::string ChoosePrinterTarget(const CommandLine& line);

// The text of --help.
std::string UsageText();

}  // namespace heliovel
