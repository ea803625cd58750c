#pragma once
// The --help of the printouts: their options from the one table, the notes around them.
#include <string>

namespace heliovel {

// PrintoutUsage: the text of `heliovel scan --help`, `overview --help`, `now --help` or
// `matches --help`.
std::string PrintoutUsage(const std::string& command);

}  // namespace heliovel
