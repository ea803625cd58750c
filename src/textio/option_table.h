#pragma once
// The one table of a program's options: each option once, with what the command line reader,
// the --help text and the bash completion need of it.
#include <string>
#include <vector>

namespace heliovel {

// What the bash completion offers for an option's value.
enum class ValueHint { kNone, kFile, kSvgFile, kSiteName };

// OptionHelp: an option's lines in the --help of the commands in the mask `commands`, without
// its head ("  --year Y"); the head is put before them, padded to column 20 (or followed by
// two spaces when wider), unless the text begins with a line end.
struct OptionHelp {
  unsigned commands;
  const char* text;
};

// OptionSpec: one option, written with designated initializers, the fields left out at their
// defaults. commands is a mask of the commands that take it (a bit per command of the
// table's owner); value the name of its value in the help ("Y"), or nullptr for a flag or an
// option of fixed choices, whose help shows them as "a|b"; joinsPrevious: shown in the head
// of the option before it ("--before N, --after N"), which then has no help of its own;
// informs: an option that shows something and ends the program (--help, --version), answered
// wherever it stands on the line, whatever mistakes the line holds.
struct OptionSpec {
  const char* name = nullptr;       // "--site"
  const char* shortName = nullptr;  // "-h"
  const char* value = nullptr;
  std::vector<const char*> choices = {};
  unsigned commands = 0;
  bool repeatable = false;
  ValueHint hint = ValueHint::kNone;
  bool joinsPrevious = false;
  std::vector<OptionHelp> help = {};
  bool informs = false;
};

// TakesValue: the option is followed by a value (it is not a flag).
bool TakesValue(const OptionSpec& option);

// ValueText: the value's name in the help: "Y", "text|csv", or "" for a flag.
std::string ValueText(const OptionSpec& option);

// OptionsOf: the options of table that command (one bit) takes, in the table's order.
std::vector<OptionSpec> OptionsOf(const std::vector<OptionSpec>& table, unsigned command);

// LongNames: the long name of each option, in order.
std::vector<std::string> LongNames(const std::vector<OptionSpec>& options);

// OptionLines: the help lines of the options that command (one bit) takes, in the table's
// order.
std::string OptionLines(const std::vector<OptionSpec>& table, unsigned command);

}  // namespace heliovel
