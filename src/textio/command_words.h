#pragma once
// The words of a command line, read against a table of options in this program's
// conventions: `--opt value` and `--opt=value` alike, the next word taken as the value even
// when it begins with '-', an option that takes a value refused when repeated (unless it may
// be), a flag refused when given a value, and "--" ending the options: every word after it is
// an argument. The reader reports words in command-line order up to the first fault, so that
// a caller which checks each value as it comes refuses the first wrong thing on the line; it
// reads the whole line all the same, for an option that informs (--help), which the caller
// answers before anything else.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textio/option_table.h"

namespace heliovel {

// GivenOption: one use of an option: its long name ("--site") and the value given (a flag's
// value is empty).
struct GivenOption {
  std::string name;
  std::string value;
};

// WordFault: why the reading stopped. word is the option's name (without any "=value") or
// the argument itself.
enum class WordFault { kNone, kUnknownOption, kUnexpectedArgument, kMissingValue, kGivenTwice, kFlagWithValue };

struct CommandWords {
  std::vector<GivenOption> given;  // in command-line order, up to the fault
  WordFault fault = WordFault::kNone;
  std::string word;
  std::string informing;  // the first option given that informs ("--help"), or empty
};

// ReadCommandWords: reads args (a command's words, without the program and command name)
// against options.
CommandWords ReadCommandWords(const std::vector<OptionSpec>& options, const std::vector<std::string>& args);

// FaultText: the one-line reason for words.fault (not kNone), with a suggestion for a
// misspelled option (from options) or argument (from arguments, e.g. command names):
// "unknown option '--sitee'; did you mean '--site'?".
std::string FaultText(const CommandWords& words, const std::vector<OptionSpec>& options,
                      const std::vector<std::string>& arguments = {});

// NearestWord: the candidate closest to word, when at most 2 edits (insert, delete, replace
// a character) away and fewer edits than the candidate has characters; leading dashes are
// not counted. Ties go to the first candidate.
std::optional<std::string> NearestWord(std::string_view word, const std::vector<std::string>& candidates);

// ReadDecimal: a decimal number as a script writes it (an optional sign, digits, a point, an
// exponent), read without the locale; nothing for anything else, infinities and NaN
// included.
std::optional<double> ReadDecimal(std::string_view text);

}  // namespace heliovel
