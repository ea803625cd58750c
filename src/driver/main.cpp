// HELIOVEL: the entry point.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/printout_command.h"
#include "commands/printout_options.h"
#include "commands/request.h"
#include "driver/flow.h"
#include "driver/options.h"
#include "forms/output_sink.h"
#include "textio/break_check.h"
#include "textio/console.h"
#include "textio/device.h"
#include "textio/printer_target.h"
#include "textio/terminal_state.h"
#include "textio/text_functions.h"

namespace {

// ExitAfterWriting: text on standard output; on a lost write (a full disk, a closed pipe)
// says so on standard error and gives 1, else 0.
int ExitAfterWriting(const std::string& text) {
  if (!heliovel::WriteStandardOutput(text)) {
    std::fprintf(stderr, "heliovel: standard output could not be written: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

int UsageError(const std::string& error) {
  std::fprintf(stderr, "heliovel: %s\nTry 'heliovel --help' for more information.\n", error.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace heliovel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && IsPrintoutCommand(args[0])) return RunPrintoutCommand(args);
  const CommandLine line = ParseCommandLine(args, PrintoutCommands());
  // The help or version into a pipe that was closed is a lost write (status 1), as the
  // printouts report it, not a death by SIGPIPE.
  if (line.action == CommandLine::Action::kHelp || line.action == CommandLine::Action::kVersion) IgnoreBrokenPipes();
  switch (line.action) {
    case CommandLine::Action::kHelp:
      return ExitAfterWriting(UsageText());
    case CommandLine::Action::kVersion:
      return ExitAfterWriting(std::string("heliovel ") + HELIOVEL_VERSION + "\n");
    case CommandLine::Action::kUsageError:
      return UsageError(line.error);
    case CommandLine::Action::kRun:
      break;
  }
  ConsoleSetup setup;
  setup.printerTarget = ChoosePrinterTarget(line);
  std::string error;
  if (!ChoosePrinterTimeout(line, setup.printerTimeoutSeconds, error)) return UsageError(error);
  if (const std::string why = CheckPrinterTarget(setup.printerTarget); !why.empty()) {
    return UsageError(why + " in '" + ShownText(setup.printerTarget) + "'");
  }
  // A closed stdout makes the writes fail with EPIPE instead of ending the program.
  InstallBreakHandlers();
  InstallTerminalGuards();
  Console console(setup);
  return RunInteractive(console);
}
