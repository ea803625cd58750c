// HELIOVEL: the entry point.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "driver/flow.h"
#include "driver/options.h"
#include "textio/break_check.h"
#include "textio/console.h"
#ifdef HELIOVEL_HAVE_PRINTOUTS
#include "printouts/printouts.h"
#include "printouts/request.h"
#endif

int main(int argc, char** argv) {
  using namespace heliovel;
  const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef HELIOVEL_HAVE_PRINTOUTS
  if (!args.empty() && IsPrintoutCommand(args[0])) return RunPrintoutCommand(args);
#endif
#ifdef HELIOVEL_HAVE_PRINTOUTS
  const CommandLine line = ParseCommandLine(args, PrintoutCommands());
#else
  const CommandLine line = ParseCommandLine(args);
#endif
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
