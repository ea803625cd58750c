// The day run computed on further cores prints what the day run on one core prints, and
// leaves the same state, whether the worker's day computed ahead is taken or thrown away.
#include "driver/pass_pipeline.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/program_fixture.h"

namespace {

using heliovel_test::ProgramFixture;
using heliovel_test::ReadFileBytes;
using heliovel_test::TempPath;

// One run of day runs: before each, `prepare` sets the state as a date step (or more) would.
struct Steps {
  const char* what;
  int days;
  std::function<void(ProgramFixture&, int)> prepare;
};

struct Outcome {
  std::string screen;
  std::string printer;
  heliovel::ProgramState state;
};

Outcome RunDays(const Steps& steps, int moonWorkers, const std::string& printerName) {
  const std::string printer = TempPath(printerName);
  Outcome o;
  {
    ProgramFixture f("", printer);
    f.SetSite(46, 124, 0);
    f.state.driver.hardcopyAnswer = "Y";
    heliovel::PassPipeline pipeline(moonWorkers);
    for (int day = 1; day <= steps.days; ++day) {
      steps.prepare(f, day);
      pipeline.RunDay(f.console, f.state);
    }
    o.screen = f.ScreenText();
    o.state = f.state;
  }
  o.printer = ReadFileBytes(printer);
  return o;
}

TEST(PassPipeline, PrintsAndLeavesWhatTheInlineDayRunDoes) {
  const Steps cases[] = {
      // Days 2 to 27 follow without a question (computed ahead); from 28 on the date is asked.
      {"a month day after day", 31, [](ProgramFixture& f, int day) { f.StartDay(day, 1, 1995); }},
      // Every day run other than the one computed ahead.
      {"jumps of the date", 6, [](ProgramFixture& f, int day) { f.StartDay(3 * day, 2, 1996); }},
      // The same dates as computed ahead at another site.
      {"the site changed", 5,
       [](ProgramFixture& f, int day) {
         if (day == 3) f.SetSite(-33, -151, 300);
         f.StartDay(day, 6, 1995);
       }},
  };
  for (const Steps& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome inline_ = RunDays(c, 0, "inline.prn");
    // One Moon worker, and several sharing out the passes.
    for (int moonWorkers = 1; moonWorkers <= heliovel::PassPipeline::kMaxMoonWorkers; ++moonWorkers) {
      SCOPED_TRACE(moonWorkers);
      const Outcome threaded = RunDays(c, moonWorkers, "threaded.prn");
      EXPECT_EQ(threaded.screen, inline_.screen);
      EXPECT_EQ(threaded.printer, inline_.printer);
      EXPECT_FALSE(threaded.printer.empty());
      EXPECT_EQ(threaded.state.driver.currentDay, inline_.state.driver.currentDay);
      EXPECT_EQ(threaded.state.driver.hourCounter, inline_.state.driver.hourCounter);
      EXPECT_EQ(threaded.state.doppler.dopplerVelocityKmh, inline_.state.doppler.dopplerVelocityKmh);
      EXPECT_EQ(threaded.state.almanac.moonMeanAge, inline_.state.almanac.moonMeanAge);
      EXPECT_EQ(threaded.state.hardcopy.hardcopyLineCount, inline_.state.hardcopy.hardcopyLineCount);
    }
  }
}

}  // namespace
