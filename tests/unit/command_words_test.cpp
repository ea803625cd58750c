// The command line's words read against a table of options, and the help lines made from it.
#include "textio/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textio/option_table.h"
#include "textio/text_functions.h"

namespace {

using heliovel::CommandWords;
using heliovel::OptionSpec;
using heliovel::WordFault;

// One option of each shape the cases need: a free value, a fixed set of choices, a bare flag, and
// one that informs and has a short name. Only --site is repeatable, which is why two --site uses
// are both kept while a second --format or --help is a fault. Designated initializers must follow
// the order in which OptionSpec declares its fields.
const std::vector<OptionSpec> kTable = {
    {.name = "--site", .value = "SITE", .commands = 1, .repeatable = true},
    {.name = "--format", .choices = {"text", "csv"}, .commands = 1},
    {.name = "--watch", .commands = 1},
    {.name = "--help", .shortName = "-h", .commands = 1, .informs = true},
};

// Given: the uses read, as "name=value" words, then the fault and its word, if any, then the
// option that informs, if one was given.
std::vector<std::string> Given(const std::vector<std::string>& args) {
  const CommandWords words = heliovel::ReadCommandWords(kTable, args);
  std::vector<std::string> given;
  // A flag has no value, so it shows as its name with a bare "=": --watch and --watch=true both
  // give "--watch=". An empty value, as in --site=, looks the same.
  for (const heliovel::GivenOption& o : words.given) given.push_back(o.name + "=" + o.value);
  // The fault is appended after the uses, so a row also pins what was kept before reading failed:
  // --watch stray gives "--watch=" first, then the fault.
  if (words.fault != WordFault::kNone) given.push_back("fault " + heliovel::FaultText(words, kTable));
  // Tested apart from the fault because one line can yield both: -hx gives the use of --help, the
  // fault for -x and then "informing --help".
  if (!words.informing.empty()) given.push_back("informing " + words.informing);
  return given;
}

TEST(CommandWords, ReadTable) {
  const struct {
    // The words as typed, without a program name in front.
    std::vector<std::string> args;
    // Compared whole and in order; an empty list means no use, no fault and nothing informing, as
    // for a lone "--".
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
      {{"-h"}, {"--help=", "informing --help"}},
      {{"-hx"}, {"--help=", "fault unknown option '-x'", "informing --help"}},
      {{"-xh"}, {"fault unknown option '-xh'"}},
      // The whole line is read for --help; the uses after a fault are not reported.
      {{"--bogus", "--watch", "--help"}, {"fault unknown option '--bogus'", "informing --help"}},
      {{"--watch", "stray", "-h", "--site"}, {"--watch=", "fault unexpected argument 'stray'", "informing --help"}},
      {{"--help", "--help"}, {"--help=", "fault option '--help' is given twice", "informing --help"}},
      {{"--site", "--help"}, {"--site=--help"}},
      // "--" ends the options.
      {{"--"}, {}},
      {{"--watch", "--", "--help", "x"}, {"--watch=", "fault unexpected argument '--help'"}},
      {{"--site", "--", "--", "--"}, {"--site=--", "fault unexpected argument '--'"}},
      {{"--=x"}, {"fault unknown option '--'"}},
      // A word's control characters escaped in the fault's one line.
      {{"--bo\x1b[2Jgus"}, {"fault unknown option '--bo\\x1b[2Jgus'"}},
      {{"st\nray"}, {"fault unexpected argument 'st\\nray'"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Given(c.args), c.given) << testing::PrintToString(c.args);
  }
}

TEST(ShownText, ControlCharactersEscaped) {
  const struct {
    // A std::string rather than a C string, so that the row with a NUL inside can give its length,
    // 5, and keep the x after it.
    std::string text;
    // Counts bytes of the input, not of the escaped result: with 3, "12\n34" shows four characters
    // because the newline becomes two, while "ab" before a two-byte letter stops at 2, since the
    // letter would end at byte 4.
    std::size_t limit;
    std::string shown;
  } cases[] = {
      {"46,124", std::string::npos, "46,124"},
      {"a\tb\nc\rd", std::string::npos, "a\\tb\\nc\\rd"},
      {"\x1b[31mred", std::string::npos, "\\x1b[31mred"},
      {std::string("nul\0x", 5), std::string::npos, "nul\\x00x"},
      {"del\x7f", std::string::npos, "del\\x7f"},
      {"back\\slash 'quote'", std::string::npos, "back\\slash 'quote'"},  // as typed: only controls change
      {"Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x8c\x9e", std::string::npos,
       "Z\xc3\xbcrich \xe2\x82\xac \xf0\x9f\x8c\x9e"},  // UTF-8 text kept
      {"c1 \xc2\x9b"
       "2J",
       std::string::npos, "c1 \\xc2\\x9b2J"},  // U+009B, the C1 CSI
      {"latin1 \xfc \x9b", std::string::npos, "latin1 \\xfc \\x9b"},
      {"cut \xe2\x82", std::string::npos, "cut \\xe2\\x82"},
      {"surrogate \xed\xa0\x80", std::string::npos, "surrogate \\xed\\xa0\\x80"},
      {"overlong \xc0\xaf", std::string::npos, "overlong \\xc0\\xaf"},
      {"1234567890", 4, "1234"},
      {"12\n34", 3, "12\\n"},
      {"ab\xc3\xbc", 3, "ab"},  // a character is shown whole or not at all
  };
  for (const auto& c : cases) EXPECT_EQ(heliovel::ShownText(c.text, c.limit), c.shown) << c.text;
}

TEST(OptionTable, HelpLines) {
  // The commands field acts as a set of bits: --site with 3 belongs to commands 1 and 2, --watch
  // with 2 is left out of the lines for 1.
  const std::vector<OptionSpec> table = {
      {.name = "--year", .value = "Y", .commands = 1, .help = {{1, "short head\n"}}},
      {.name = "--format", .choices = {"text", "csv"}, .commands = 1, .help = {{1, "one space\n"}}},
      {.name = "--around", .choices = {"perihelion", "aphelion"}, .commands = 1, .help = {{1, "two spaces\n"}}},
      {.name = "--site", .value = "LAT,LON", .commands = 3, .help = {{1, "\n      below\n"}}},
      {.name = "--from", .value = "D", .commands = 1},
      {.name = "--to", .value = "D", .commands = 1, .joinsPrevious = true, .help = {{1, "joined\n"}}},
      {.name = "--watch", .commands = 2, .help = {{2, "other command\n"}}},
  };
  // Help text starts at column 20. "--format text|csv" ends at 19 and still fits with one space;
  // the --around head ends at 30, so two spaces follow it instead. Help that begins with a newline
  // gets no padding, and --to shares the line of --from, which has no help of its own.
  EXPECT_EQ(heliovel::OptionLines(table, 1),
            "  --year Y          short head\n"
            "  --format text|csv one space\n"
            "  --around perihelion|aphelion  two spaces\n"
            "  --site LAT,LON\n"
            "      below\n"
            "  --from D, --to D  joined\n");
}

}  // namespace
