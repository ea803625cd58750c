// The interactive program's command line, and the suggestion for a misspelled word that
// every command gives.
#include "driver/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "textio/command_words.h"

namespace heliovel {
namespace {

// Feeds tables of arguments to ParseCommandLine and compares the action, the printer values or the
// error text it returns, then checks the two helpers NearestWord and ReadDecimal on their own. A
// refusal comes back as a kUsageError action with its text in `error`, not as an exception. The
// command names here are passed in with each parse, since the interactive command line must
// recognise a command that stands in the wrong place, or a misspelling of one, and say so.
const std::vector<std::string> kCommands = {"scan", "overview", "now"};

TEST(CommandLine, ActionsAndValues) {
  using Action = CommandLine::Action;
  struct Case {
    std::vector<std::string> args;
    Action action;
    // An empty optional means that the option was not given, which the parser must keep apart from
    // any value it was given.
    std::optional<std::string> printer;
    std::optional<double> timeout;
  };
  // The word after --printer is taken as its value before it is looked at as an option, so in
  // `--printer -- --printer-timeout 9` the `--` is the target and does not end the options. A
  // timeout of 0 is refused on its own, but not when --version stands on the same line. The upper
  // limit of 86400 seconds is itself allowed.
  const Case cases[] = {
      {{}, Action::kRun, std::nullopt, std::nullopt},
      {{"--help"}, Action::kHelp, std::nullopt, std::nullopt},
      {{"-h"}, Action::kHelp, std::nullopt, std::nullopt},
      {{"--version"}, Action::kVersion, std::nullopt, std::nullopt},
      {{"--version", "--help"}, Action::kVersion, std::nullopt, std::nullopt},  // the first one decides
      // --help and --version are answered wherever they stand, whatever else the line holds.
      {{"--help", "--bogus"}, Action::kHelp, std::nullopt, std::nullopt},
      {{"--bogus", "--help"}, Action::kHelp, std::nullopt, std::nullopt},
      {{"--printer-timeout", "0", "--version"}, Action::kVersion, std::nullopt, std::nullopt},
      {{"stray", "-h", "--printer"}, Action::kHelp, std::nullopt, std::nullopt},
      {{"--"}, Action::kRun, std::nullopt, std::nullopt},  // the end of the options, no argument after it
      {{"--printer", "--", "--printer-timeout", "9"}, Action::kRun, "--", 9.0},
      {{"--printer", "|lp -d x"}, Action::kRun, "|lp -d x", std::nullopt},
      {{"--printer=out.prn"}, Action::kRun, "out.prn", std::nullopt},
      {{"--printer", "-"}, Action::kRun, "-", std::nullopt},  // a value, whatever it begins with
      {{"--printer-timeout", "5"}, Action::kRun, std::nullopt, 5.0},
      {{"--printer-timeout=0.25", "--printer", "p"}, Action::kRun, "p", 0.25},
      {{"--printer-timeout", "86400"}, Action::kRun, std::nullopt, 86400.0},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    const CommandLine line = ParseCommandLine(c.args, kCommands);
    EXPECT_EQ(line.action, c.action) << joined << line.error;
    EXPECT_EQ(line.printerTarget, c.printer) << joined;
    // The doubles are compared exactly, which works because 0.25, 5, 9 and 86400 all have exact
    // binary forms.
    EXPECT_EQ(line.printerTimeoutSeconds, c.timeout) << joined;
  }
}

TEST(CommandLine, RefusalsAreOneLineNamingTheWord) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // After `--` even --help is a plain argument, so it is refused here instead of answered. Control
  // characters in a quoted word must be shown escaped: the newline in "1\n2" becomes a backslash
  // and an n. A correctly spelled command after other words gets a hint about its place, while a
  // misspelled one such as `scna` gets a suggestion. An option written as `--printer=` counts as
  // having no value.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"--", "x"}, "unexpected argument 'x'"},
      {{"--", "--help"}, "unexpected argument '--help'"},
      {{"--", "scan"}, "unexpected argument 'scan': a command is the first word"},
      {{"--printer-timeout", "1\n2"}, "bad value '1\\n2' for --printer-timeout"},
      {{"--\tbogus"}, "unknown option '--\\tbogus'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--printer"}, "option '--printer' needs a value (a device or file path, or |COMMAND)"},
      {{"--printer="}, "option '--printer' needs a value (a device or file path, or |COMMAND)"},
      {{"--printer", "a", "--printer", "b"}, "option '--printer' is given twice"},
      {{"--version=1"}, "option '--version' takes no value"},
      {{"--printer-timeout"}, "option '--printer-timeout' needs a value"},
      {{"--printer-timeout", "0"},
       "bad value '0' for --printer-timeout: a number of seconds above 0, at most 86400, is needed"},
      {{"--printer-timeout", "-5"}, "bad value '-5' for --printer-timeout"},
      {{"--printer-timeout", "86401"}, "bad value '86401' for --printer-timeout"},
      {{"--printer-timeout", "inf"}, "bad value 'inf' for --printer-timeout"},
      {{"--printer-timeout", "30s"}, "bad value '30s' for --printer-timeout"},
      {{"--printer-timeout", "1e3"}, "bad value '1e3' for --printer-timeout"},  // seconds as digits only
      {{"--printer-timeout", ""}, "bad value '' for --printer-timeout"},
      {{"--printer", "out.prn", "extra"}, "unexpected argument 'extra'"},
      // Suggestions, on the same line.
      {{"scna"}, "unexpected argument 'scna'; did you mean 'scan'?"},
      {{"overveiw"}, "unexpected argument 'overveiw'; did you mean 'overview'?"},
      {{"--printre", "x"}, "unknown option '--printre'; did you mean '--printer'?"},
      {{"--verison"}, "unknown option '--verison'; did you mean '--version'?"},
      {{"--printer-timout=3"}, "unknown option '--printer-timout'; did you mean '--printer-timeout'?"},
      {{"--printer", "p", "scan"},
       "unexpected argument 'scan': a command is the first word, as in 'heliovel scan --help'"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    const CommandLine line = ParseCommandLine(c.args, kCommands);
    EXPECT_EQ(line.action, CommandLine::Action::kUsageError) << joined;
    // Searching backwards from position 0 can match only at the start, so the result is 0 for a
    // matching beginning and npos otherwise. Rows may therefore leave out the end of a message.
    EXPECT_EQ(line.error.rfind(c.message, 0), 0u) << joined << "-> " << line.error;  // the message, or how it begins
    // Checked on the whole message, because the comparison above does not look past the row's own
    // text.
    EXPECT_EQ(line.error.find('\n'), std::string::npos) << line.error;
  }
}

TEST(CommandLine, NearestWordWithinTwoEdits) {
  const std::vector<std::string> options = {"--site", "--from", "--to", "--format", "--true-sky"};
  struct Case {
    const char* word;
    std::optional<std::string> nearest;
  };
  // `--form` is two edits from both --from (a swap) and --format (two letters added), and the
  // earlier entry in `options` wins. `--tx` keeps one letter of "to" and is accepted, whereas
  // `--ab` would have to replace both. The empty word is likewise two insertions from "to" and
  // gets no suggestion.
  const Case cases[] = {
      {"--site", "--site"},           {"--sitee", "--site"},  {"--stie", "--site"},  // a swap is two edits
      {"--sites", "--site"},          {"--ste", "--site"},    {"--formt", "--format"},
      {"--form", "--from"},           {"--tx", "--to"},       {"--truesky", "--true-sky"},
      {"--frobnicate", std::nullopt}, {"--ab", std::nullopt},                       // 2 edits, but all of "to"
      {"--xyzw", std::nullopt},       {"", std::nullopt},     {"-site", "--site"},  // dashes not counted
  };
  for (const Case& c : cases) EXPECT_EQ(NearestWord(c.word, options), c.nearest) << c.word;
  // "new" is one edit away and comes first, but "now" matches with none, so the search must not
  // stop at the first word in reach.
  EXPECT_EQ(NearestWord("now", {"new", "now"}), "now");  // the closest, not the first within reach
  EXPECT_EQ(NearestWord("nxw", {"new", "now"}), "new");  // ties go to the first
}

// An empty `{}` expects no value at all. The text must be a number from end to end: spaces on
// either side are refused, as are nan and inf, and 1e400, which is too large for a double. An
// exponent is accepted here, though --printer-timeout refuses `1e3`, so that stricter rule is not
// part of ReadDecimal.
TEST(CommandLine, DecimalsCarryOneSignAtMost) {
  // Every range check reads the sign of the text: a second sign would hide it.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"12.5", 12.5}, {"+12.5", 12.5}, {"-12.5", -12.5}, {"1e3", 1000}, {"+-12", {}}, {"-+12", {}},
      {"++12", {}},   {"--12", {}},    {"+", {}},        {"-", {}},     {"", {}},     {"1e400", {}},
      {"nan", {}},    {"+inf", {}},    {" 12", {}},      {"12 ", {}},
  };
  // The quotes in the failure text make an empty case or a stray space visible.
  for (const auto& [text, value] : cases) EXPECT_EQ(ReadDecimal(text), value) << "'" << text << "'";
}

}  // namespace
}  // namespace heliovel
