// The interactive program's flow: the hardcopy question of the start-up pages, and a whole
// run answered with and without a hardcopy.
#include "driver/flow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/program_fixture.h"

namespace heliovel {
namespace {

using heliovel_test::ProgramFixture;

TEST(IntroPages, OnlyTheSingleLetterYInEitherCaseAsksForAHardcopy) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {Case{"y", "Y"}, Case{"Y", "Y"}, Case{"yes", "yes"}, Case{"Yes", "Yes"}, Case{"N", "N"},
                        Case{"n", "n"}, Case{"", ""}}) {
    ProgramFixture f(std::string("\n\n") + c.typed + "\n");
    IntroPages(f.console, f.state.hardcopy);
    EXPECT_EQ(f.state.hardcopy.answer, c.stored) << '"' << c.typed << '"';
  }
}

TEST(RunInteractive, AnsweringYGivesAHardcopyAndYesNone) {
  setenv("SOURCE_DATE_EPOCH", "1797940800", 1);
  for (const char* typed : {"y", "yes", "Yes"}) {
    const std::string path = heliovel_test::TempPath("run_hardcopy.prn");
    {
      // One day run from day 27; the date step of day 28 then meets the end of the answers.
      Console console(std::make_unique<StringLineReader>(std::string("\n\n") + typed + "\n\n\n\n27\n1\n1995\n"), path);
      EXPECT_EQ(RunInteractive(console), 0);
      const std::string& text = console.screen().Text();
      EXPECT_NE(text.find(" 27.95833333333333 JAN 1995 "), std::string::npos);
      EXPECT_NE(text.find(" 28   DAY? "), std::string::npos);
    }
    const std::string bytes = heliovel_test::ReadFileBytes(path);
    std::remove(path.c_str());
    if (std::string(typed) == "y") {
      EXPECT_EQ(bytes.rfind("HELIOVEL   Computes Earth/Sun Doppler Velocity for Synodic Wave Analysis\r\n"
                            "Program Run Date: 12-22-2026\r\n",
                            0),
                0u);
      EXPECT_NE(bytes.find("JAN 27.958  1995  23:00 "), std::string::npos);
    } else {
      EXPECT_EQ(bytes, "") << typed;
    }
  }
}

}  // namespace
}  // namespace heliovel
