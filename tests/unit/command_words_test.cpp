// The command line's words read against a table of options, and the help lines made from it.
#include "textio/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textio/option_table.h"

namespace {

using heliovel::CommandWords;
using heliovel::OptionSpec;
using heliovel::WordFault;

const std::vector<OptionSpec> kTable = {
    {.name = "--site", .value = "SITE", .commands = 1, .repeatable = true},
    {.name = "--format", .choices = {"text", "csv"}, .commands = 1},
    {.name = "--watch", .commands = 1},
    {.name = "--help", .shortName = "-h", .commands = 1},
};

// Given: the uses read, as "name=value" words, then the fault and its word, if any.
std::vector<std::string> Given(const std::vector<std::string>& args) {
  const CommandWords words = heliovel::ReadCommandWords(kTable, args);
  std::vector<std::string> given;
  for (const heliovel::GivenOption& o : words.given) given.push_back(o.name + "=" + o.value);
  if (words.fault != WordFault::kNone) given.push_back("fault " + heliovel::FaultText(words, kTable));
  return given;
}

TEST(CommandWords, ReadTable) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> given;
  } cases[] = {
      {{"--site", "a", "--site=b", "--format=csv"}, {"--site=a", "--site=b", "--format=csv"}},
      {{"--site="}, {"--site="}},
      {{"--site", "--watch"}, {"--site=--watch"}},  // the next word is the value, whatever it is
      {{"--site", "-5"}, {"--site=-5"}},
      {{"--site=a=b"}, {"--site=a=b"}},
      {{"--watch=true"}, {"--watch="}},
      {{"--watch=yes"}, {"fault option '--watch' takes no value"}},
      {{"--format", "csv", "--format", "text"}, {"--format=csv", "fault option '--format' is given twice"}},
      {{"--site"}, {"fault option '--site' needs a value"}},
      {{"--sitee=a"}, {"fault unknown option '--sitee'; did you mean '--site'?"}},
      {{"--watch", "stray", "--bogus"}, {"--watch=", "fault unexpected argument 'stray'"}},
      {{"-"}, {"fault unexpected argument '-'"}},
      {{"-h"}, {"--help="}},
      {{"-hx"}, {"--help=", "fault unknown option '-x'"}},
      {{"-xh"}, {"fault unknown option '-xh'"}},
      {{"--"}, {"fault unknown option '--'"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Given(c.args), c.given) << testing::PrintToString(c.args);
  }
}

TEST(OptionTable, HelpLines) {
  const std::vector<OptionSpec> table = {
      {.name = "--year", .value = "Y", .commands = 1, .help = {{1, "short head\n"}}},
      {.name = "--format", .choices = {"text", "csv"}, .commands = 1, .help = {{1, "one space\n"}}},
      {.name = "--around", .choices = {"perihelion", "aphelion"}, .commands = 1, .help = {{1, "two spaces\n"}}},
      {.name = "--site", .value = "LAT,LON", .commands = 3, .help = {{1, "\n      below\n"}}},
      {.name = "--from", .value = "D", .commands = 1},
      {.name = "--to", .value = "D", .commands = 1, .joinsPrevious = true, .help = {{1, "joined\n"}}},
      {.name = "--watch", .commands = 2, .help = {{2, "other command\n"}}},
  };
  EXPECT_EQ(heliovel::OptionLines(table, 1),
            "  --year Y          short head\n"
            "  --format text|csv one space\n"
            "  --around perihelion|aphelion  two spaces\n"
            "  --site LAT,LON\n"
            "      below\n"
            "  --from D, --to D  joined\n");
}

}  // namespace
