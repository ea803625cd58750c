// Timings of the program's hot paths: the number text, one whole hour pass, the Moon block,
// the screen's items.
// Run build/bench/heliovel_bench (not part of ctest); --benchmark_filter=REGEX picks some.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "almanac/day_run.h"
#include "almanac/moon.h"
#include "doppler/site.h"
#include "driver/day_run.h"
#include "driver/flow.h"
#include "textio/console.h"
#include "textio/number_text.h"

namespace heliovel {
namespace {

// Values of the kinds the report prints, taken from its transcripts.
const std::vector<double> kIntegers = {0, 1, 7, 58, 12, 1995, 2449719, 46, 124, 149597870, -59, -1107};
const std::vector<double> kHourFractions = {
    1.041666666666667, 4.041666666666667, 1.041666666666742, 27.95833333333333, 15.5, 3.125, 12.04166666666674};
const std::vector<double> kDistances = {.9832809237554994, .9832805299490817, 1.016710333, .98328, .14,
                                        192.9890582210557, .3236629692360225};
const std::vector<double> kKilometres = {147096731.8054551, 147092293.4831612, 149593582.9142814,
                                         4438.32229392775,  27886.8014293757,  1165.186705477908};
const std::vector<double> kVelocities = {-2501138.194544882, -2501289.431120217, -59.12345678901234,
                                         -463.5000000000001, -1107.25,           -22.99};

std::vector<double> Mix() {
  std::vector<double> all;
  for (const auto* set : {&kIntegers, &kHourFractions, &kDistances, &kKilometres, &kVelocities}) {
    all.insert(all.end(), set->begin(), set->end());
  }
  return all;
}

// AppendNumberText into a reused string, as the devices call it: the conversion alone.
void AppendEach(benchmark::State& state, const std::vector<double>& values, Precision precision) {
  std::string out;
  for (auto _ : state) {
    for (double v : values) {
      out.clear();
      AppendNumberText(out, v, precision);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_NumberText_Mix(benchmark::State& state) { AppendEach(state, Mix(), Precision::kDouble); }
void BM_NumberText_Integers(benchmark::State& state) { AppendEach(state, kIntegers, Precision::kDouble); }
void BM_NumberText_HourFractions(benchmark::State& state) { AppendEach(state, kHourFractions, Precision::kDouble); }
void BM_NumberText_Distances(benchmark::State& state) { AppendEach(state, kDistances, Precision::kDouble); }
void BM_NumberText_Kilometres(benchmark::State& state) { AppendEach(state, kKilometres, Precision::kDouble); }
void BM_NumberText_Velocities(benchmark::State& state) { AppendEach(state, kVelocities, Precision::kDouble); }
// The printed table's distances are single-precision values widened to double.
void BM_NumberText_SingleDistances(benchmark::State& state) {
  AppendEach(state, {double(.98328f), double(.983279f), double(1.016709f)}, Precision::kSingle);
}

// NumberText itself, with the string it returns (texts over 15 characters allocate).
void BM_NumberText_ReturnedString(benchmark::State& state) {
  const std::vector<double> values = Mix();
  for (auto _ : state) {
    for (double v : values) benchmark::DoNotOptimize(NumberText(v));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// A program after its start-up and first date step (1 January 1995, the default site), on a
// screen kept in memory; printerTarget receives the hardcopy when hardcopy is "Y".
struct StartedProgram {
  explicit StartedProgram(const std::string& hardcopy, const std::string& printerTarget = "/dev/null")
      : console(std::make_unique<StringLineReader>("\n\n" + hardcopy + "\n\n\n\n1\n1\n1995\n"), printerTarget), s() {
    IntroPages(console, s.hardcopy);
    console.ClearScreen();
    askObserverSite(console, s.site);
    DateStep(console, s.dayRun);
    console.screen().ClearText();
  }

  // The next hour pass as the day run makes it: passes 1 to 24 of day 1 to 27, over again.
  void NextPass() {
    DayRunState& d = s.dayRun;
    if (d.hourCounter == 24) StartDayRunAt(d, d.startDay < 27 ? d.startDay + 1 : 1, d.currentMonth, d.currentYear);
    BeginHourPass(d, static_cast<int>(d.hourCounter) + 1);
    HourPass(console, s);
  }

  Console console;
  HourPassState s;
};

void BM_HourPass(benchmark::State& state) {
  StartedProgram program("N");
  std::size_t bytes = 0;
  for (auto _ : state) {
    program.NextPass();
    bytes += program.console.screen().View().size();
    program.console.screen().ClearText();  // memory stays flat
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The same with a printer row per pass, sent to /dev/null.
void BM_HourPassWithHardcopy(benchmark::State& state) {
  StartedProgram program("Y");
  for (auto _ : state) {
    program.NextPass();
    program.console.screen().ClearText();
  }
  state.SetItemsProcessed(state.iterations());
}

// The Moon block alone, on the values of the first hour pass. The searches' shared first
// position is forgotten each time, as a new pass would find it.
void BM_MoonBlock(benchmark::State& state) {
  StartedProgram program("N");
  program.NextPass();
  program.console.screen().ClearText();
  for (auto _ : state) {
    program.s.almanac.moonSearchStart = {};
    MoonBlock(program.console.screen(), program.s.almanac);
    program.console.screen().ClearText();
  }
  state.SetItemsProcessed(state.iterations());
}

// Whole day runs of 24 passes as the program makes them: the time of a pass with its printing.
void BM_DayRun(benchmark::State& state) {
  StartedProgram program("N");
  for (auto _ : state) {
    DayRunState& d = program.s.dayRun;
    StartDayRunAt(d, d.startDay < 27 ? d.startDay + 1 : 1, d.currentMonth, d.currentYear);
    DayRun(program.console, program.s);
    program.console.screen().ClearText();
  }
  state.SetItemsProcessed(state.iterations() * 24);
}

// The screen's items alone: the texts, numbers, tabs and line ends of one pass's Doppler
// section (about a third of a pass's items) into a screen kept in memory.
void BM_ScreenItems(benchmark::State& state) {
  Screen out(-1);
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.PrintTab(6);
    out.PrintText("SUNDAY   ");
    out.PrintNumber(1.041666666666667);
    out.PrintText("    ");
    out.PrintText("JAN");
    out.PrintNumber(1995);
    out.EndLine();
    out.PrintText(" Geocentric Earth-Sun Distance (Km) =");
    out.PrintNumber(147096731.8054551);
    out.EndLine();
    out.PrintText(" Geocentric Orbital Separation Vel  =");
    out.PrintNumber(-4438.32229392775);
    out.PrintText(" Km/Hr.");
    out.EndLine();
    out.PrintText("Time, and Lat. Long.   = ");
    out.PrintNumber(147092293.4831612);
    out.PrintText("  HourAngle ");
    out.PrintNumber(15);
    out.PrintText(" Time:");
    out.PrintText("01:00");
    out.EndLine();
    bytes += out.View().size();
    out.ClearText();
  }
  state.SetItemsProcessed(state.iterations() * 20);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

BENCHMARK(BM_NumberText_Mix);
BENCHMARK(BM_NumberText_Integers);
BENCHMARK(BM_NumberText_HourFractions);
BENCHMARK(BM_NumberText_Distances);
BENCHMARK(BM_NumberText_Kilometres);
BENCHMARK(BM_NumberText_Velocities);
BENCHMARK(BM_NumberText_SingleDistances);
BENCHMARK(BM_NumberText_ReturnedString);
BENCHMARK(BM_HourPass);
BENCHMARK(BM_HourPassWithHardcopy);
BENCHMARK(BM_MoonBlock);
BENCHMARK(BM_DayRun);
BENCHMARK(BM_ScreenItems);

}  // namespace
}  // namespace heliovel

BENCHMARK_MAIN();
