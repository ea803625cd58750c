// Answers through the console: numbers and texts as the prompts take them, and the end of
// input ending the question.
#include "textio/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "textio/line_reader.h"

namespace {

using heliovel::Console;

std::string Xs(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }

// A console whose answers come from input, with whatever the program wrote before the prompt.
std::unique_ptr<Console> ConsoleWith(std::string input) {
  // The second argument is the printer's target. /dev/null keeps a test from leaving a printout
  // behind.
  return std::make_unique<Console>(std::make_unique<heliovel::StringLineReader>(std::move(input)), "/dev/null");
}

// An empty line is accepted as 0. A refused answer adds an empty line, the message and the prompt
// again, so the expected screen holds the whole dialogue. 1D+309 is beyond the range of a double
// and gets "Overflow" before the same request to redo.
TEST(ConsoleAnswers, Number) {
  const struct {
    const char* what;
    std::string before;
    const char* prompt;
    std::string input;
    double value;
    std::string screen;
  } cases[] = {
      {"a readable answer", "", "Day", "12\n", 12, "Day? \n"},
      {"an empty answer", "", "Day", "\n", 0, "Day? \n"},
      {"an empty prompt writes only the input mark", "", "", "3\n", 3, "? \n"},
      {"a line ended by CR LF", "", "Day", "12\r\n", 12, "Day? \n"},
      {"the last line needs no line end", "", "Day", "12", 12, "Day? \n"},
      {"unreadable, then readable", "", "Day", "abc\n5\n", 5, "Day? \n\nRedo from start\nDay? \n"},
      {"overflow", "", "Day", "1D+309\n7\n", 7, "Day? \n\nOverflow\nRedo from start\nDay? \n"},
      {"only the prompt is repeated", " 46 ", "Latitude", "1,2\n47\n", 47,
       " 46 Latitude? \n\nRedo from start\nLatitude? \n"},
      {"the prompt has no fit rule; the screen wraps it", Xs(74), "Latitude", "1\n", 1, Xs(74) + "Latitu\nde? \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto console = ConsoleWith(c.input);
    // Raw text sets the column the prompt starts in. After 74 x's six columns are left: "Latitu"
    // fills them and "de? " goes to the next line.
    console->screen().WriteRaw(c.before);
    EXPECT_EQ(console->AskNumber(c.prompt), c.value);
    EXPECT_EQ(console->screen().Text(), c.screen);
    // The accepted answer must leave the cursor at the start of a line, even when the input's last
    // line had no line end.
    EXPECT_EQ(console->screen().Column(), 1);
  }
}

// A comma outside quotes, or anything after a closing quote, refuses the line. Within quotes the
// comma is kept and the quotes are dropped, so "" is a valid empty answer.
TEST(ConsoleAnswers, Text) {
  const struct {
    std::string input;
    std::string text;
    std::string screen;
  } cases[] = {
      {"Y\n", "Y", "Hardcopy? \n"},
      {"\n", "", "Hardcopy? \n"},
      {"Yes, please\n\"Yes, please\"\n", "Yes, please", "Hardcopy? \n\nRedo from start\nHardcopy? \n"},
      {"\"a\" b\n\"\"\n", "", "Hardcopy? \n\nRedo from start\nHardcopy? \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("input \"" + c.input + "\"");
    auto console = ConsoleWith(c.input);
    EXPECT_EQ(console->AskText("Hardcopy"), c.text);
    EXPECT_EQ(console->screen().Text(), c.screen);
  }
}

TEST(ConsoleAnswers, EndOfInputEndsTheQuestion) {
  auto console = ConsoleWith("");
  // The prompt is written before the read, so it stays on the screen, without a line end, when
  // nothing can be read.
  EXPECT_THROW(console->AskNumber("Day"), heliovel::InputEnded);
  EXPECT_EQ(console->screen().Text(), "Day? ");

  // Both lines are refused, 1E for its missing exponent digits, so the third prompt is the one
  // that meets the end.
  console = ConsoleWith("x\n1E\n");
  EXPECT_THROW(console->AskNumber("Month"), heliovel::InputEnded);
  EXPECT_EQ(console->screen().Text(), "Month? \n\nRedo from start\nMonth? \n\nRedo from start\nMonth? ");

  console = ConsoleWith("Yes, please\n");
  EXPECT_THROW(console->AskText("Hardcopy"), heliovel::InputEnded);

  // Answers are taken one line per question.
  console = ConsoleWith("1\n2\n");
  EXPECT_EQ(console->AskNumber("A"), 1);
  EXPECT_EQ(console->AskNumber("B"), 2);
  EXPECT_THROW(console->AskNumber("C"), heliovel::InputEnded);
}

}  // namespace
