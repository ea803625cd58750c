// HELIOVEL: the entry point.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/flow.h"
#include "driver/options.h"
#include "textio/break_check.h"
#include "printouts/printouts.h"
#include "printouts/request.h"
#include "textio/console.h"

int main(int argc, char** argv) {
  using namespace heliovel;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && IsPrintoutCommand(args[0])) return RunPrintoutCommand(args);
  const CommandLine line = ParseCommandLine(args, PrintoutCommands());
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::printf("heliovel %s\n", HELIOVEL_VERSION);
      return 0;
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "heliovel: %s\nTry 'heliovel --help' for more information.\n", line.error.c_str());
      return 2;
    case CommandLine::Action::kRun:
      break;
  }
  InstallBreakHandlers();
  ConsoleSetup setup;
  setup.printerTarget = ChoosePrinterTarget(line);
  Console console(setup);
  return RunInteractive(console);
}
