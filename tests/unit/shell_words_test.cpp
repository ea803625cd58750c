// The printer command's words: split as a POSIX shell splits them, with nothing expanded.
#include "textio/shell_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textio/printer_target.h"

namespace {

using Words = std::vector<std::string>;

TEST(ShellWords, SplitTable) {
  const struct {
    const char* text;
    Words words;
  } cases[] = {
      {"lp", {"lp"}},
      {"  lp   -d  office \t", {"lp", "-d", "office"}},
      {"", {}},
      {" \t\n", {}},
      {"lp -d \"office printer\"", {"lp", "-d", "office printer"}},
      {"lp -d 'office printer'", {"lp", "-d", "office printer"}},
      {"lp -d office\\ printer", {"lp", "-d", "office printer"}},
      {"a\"b c\"'d e'f", {"ab cd ef"}},
      {"lp -t \"\"", {"lp", "-t", ""}},
      {"lp -t ''", {"lp", "-t", ""}},
      {"'it''s'", {"its"}},
      {"\"it's\"", {"it's"}},
      {"'a \"b\" c'", {"a \"b\" c"}},
      {"'a\\b'", {"a\\b"}},
      {"\"a\\\"b\"", {"a\"b"}},
      {"\"a\\\\b\"", {"a\\b"}},
      {"\"a\\$b\\`c\"", {"a$b`c"}},
      {"\"a\\nb\"", {"a\\nb"}},  // a backslash before an ordinary character stays in "..."
      {"a\\nb", {"anb"}},        // outside quotes it only keeps the next character
      {"a\\\nb", {"ab"}},        // a backslash and a line end vanish
      {"\"a\\\nb\"", {"ab"}},
      {"a\\", {"a\\"}},  // a backslash at the very end stands for itself
      {"\\'", {"'"}},
      {"$HOME `id` *.prn ~ a|b;c", {"$HOME", "`id`", "*.prn", "~", "a|b;c"}},
      {"lp\n-d\nx", {"lp", "-d", "x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text [") + c.text + "]");
    Words words{"left over"};
    std::string error;
    ASSERT_TRUE(heliovel::SplitShellWords(c.text, words, error)) << error;
    EXPECT_EQ(words, c.words);
  }
}

TEST(ShellWords, UnterminatedQuotes) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"lp -d \"office printer", "unterminated double quote"},
      {"lp -d 'office printer", "unterminated single quote"},
      {"\"a\\\"", "unterminated double quote"},
      {"a 'b", "unterminated single quote"},
      {"\"it's", "unterminated double quote"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text [") + c.text + "]");
    Words words;
    std::string error;
    EXPECT_FALSE(heliovel::SplitShellWords(c.text, words, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(ShellWords, PrinterTargetCheck) {
  EXPECT_EQ(heliovel::CheckPrinterTarget("/dev/lp0"), "");
  EXPECT_EQ(heliovel::CheckPrinterTarget("it's a 'file"), "");  // a path is not split
  EXPECT_EQ(heliovel::CheckPrinterTarget("|lp -d 'office printer'"), "");
  EXPECT_EQ(heliovel::CheckPrinterTarget("|lp -d 'office"), "printer command: unterminated single quote");
  EXPECT_EQ(heliovel::CheckPrinterTarget("|  "), "printer command: no command after '|'");
}

}  // namespace
