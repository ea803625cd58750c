#pragma once
// The bash completion of heliovel, made from the tables of options.
#include <string>
#include <vector>

#include "textio/option_table.h"

namespace heliovel {

// BashCompletion: the completion script: the program's own options (program, command bit 1),
// the command words (commands[i] has the bit 1 << i in printouts) and the options of each.
// An option's value is completed from its choices or its ValueHint, the same for every
// command that takes it.
std::string BashCompletion(const std::vector<OptionSpec>& program, const std::vector<OptionSpec>& printouts,
                           const std::vector<std::string>& commands);

}  // namespace heliovel
