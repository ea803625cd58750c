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
  std::optional<std::string> printerTimeout;  // from --printer-timeout, as given
  std::string error;                          // for kUsageError
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The printer target: --printer, else HELIOVEL_PRINTER, else the system's spooler.
std::string ChoosePrinterTarget(const CommandLine& line);

// ParsePrinterTimeout: seconds from a text of digits with an optional decimal fraction,
// above 0 and at most kMaxPrinterTimeout; false for any other text.
inline constexpr double kMaxPrinterTimeout = 1000000;
bool ParsePrinterTimeout(const std::string& text, double& seconds);

// ChoosePrinterTimeout: the printer timeout in seconds: --printer-timeout, else
// HELIOVEL_PRINTER_TIMEOUT, else 30. Gives false, with the reason in error, for a value that
// is not a timeout.
bool ChoosePrinterTimeout(const CommandLine& line, double& seconds, std::string& error);

// The text of --help.
std::string UsageText();

}  // namespace heliovel
