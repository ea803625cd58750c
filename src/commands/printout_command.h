#pragma once
// The printouts as commands: `heliovel scan` (printout #2, one row per hour) and
// `heliovel overview` (printout #1, one row per day), for one or several sites, and
// `heliovel now`, the figures of the hour that is running.
#include <string>
#include <vector>

namespace heliovel {

// IsPrintoutCommand: word names one of the printouts ("scan", "overview", "now").
bool IsPrintoutCommand(const std::string& word);

// RunPrintoutCommand: args[0] the command, the rest its options; writes the printout and
// returns the exit status (0 done, 1 an output failed, 2 a wrong option or value).
int RunPrintoutCommand(const std::vector<std::string>& args);

}  // namespace heliovel
