#pragma once
// The one table of the printouts' options: `heliovel scan`, `overview`, `now` and `matches`. The command
// line is read against it, and their --help, the bash completion and the manual page's
// option lists are made from it (or checked against it).
#include <string>
#include <vector>

#include "textio/option_table.h"

namespace heliovel {

// A bit per printout: an option's OptionSpec::commands.
enum : unsigned {
  kScanCommand = 1,
  kOverviewCommand = 2,
  kNowCommand = 4,
  kMatchesCommand = 8,
  kWindowCommands = kScanCommand | kOverviewCommand,
  kEveryCommand = kScanCommand | kOverviewCommand | kNowCommand | kMatchesCommand
};

// PrintoutOptions: every option of the printouts, in the order their --help lists them.
const std::vector<OptionSpec>& PrintoutOptions();

// PrintoutCommands: the words that name a printout ("scan", "overview", "now", "matches"), in
// the order of their bits.
const std::vector<std::string>& PrintoutCommands();

// PrintoutCommandBit: the bit of the printout named command (one of PrintoutCommands).
unsigned PrintoutCommandBit(const std::string& command);

// ChoicesOf: the fixed values of the printouts' option name, in the table's order.
std::vector<const char*> ChoicesOf(const std::string& name);

}  // namespace heliovel
