#pragma once
// An hour pass state beside a test console: answers come from a text, the screen keeps its
// text in memory and the printer goes to a chosen file. Helpers set the site and the date,
// run one hour pass as the program runs it (stopping after a part of its report when asked),
// and read screen lines and the golden transcripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "almanac/calendar.h"
#include "almanac/day_run.h"
#include "almanac/moon.h"
#include "almanac/sun.h"
#include "almanac/sun_events.h"
#include "doppler/hour_pass_state.h"
#include "doppler/site.h"
#include "doppler/velocity.h"
#include "driver/day_run.h"
#include "textio/console.h"

namespace heliovel_test {

// The almanac's circle constant and degree factor, as every pass sets them.
inline constexpr double kPi = 3.141592654;
inline constexpr double kDegToRad = kPi / 180;

// The parts of an hour pass's report, in the order the pass prints them.
using PassStep = heliovel::ReportPart;

// SplitLines: takes a text, gives its lines without their line ends; a last line without a
// line end is kept, a final line end adds no empty line.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// ReadFileBytes: takes a path, gives the file's bytes (empty when it can't be read).
inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// GoldenScreenLines: the lines of the golden screen transcript of the first run (default
// site 46/124/0, 1 to 27 January 1995, every hour), read once.
inline const std::vector<std::string>& GoldenScreenLines() {
  static const std::vector<std::string> lines =
      SplitLines(ReadFileBytes(std::string(HELIOVEL_TEST_DATA) + "/first-run.screen"));
  return lines;
}

// GoldenPrinterBytes: the printer bytes of the same run with a hardcopy.
inline const std::string& GoldenPrinterBytes() {
  static const std::string bytes = ReadFileBytes(std::string(HELIOVEL_TEST_DATA) + "/first-run-hardcopy.prn");
  return bytes;
}

// GoldenHeaderIndex: takes a pass of the golden run (day 1 to 27 of January, pass 1 to 24),
// gives the index of its date header line in GoldenScreenLines (the line above "DAY OF YEAR").
inline std::size_t GoldenHeaderIndex(int day, int pass) {
  const std::vector<std::string>& lines = GoldenScreenLines();
  const int wanted = (day - 1) * 24 + (pass - 1);
  int seen = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].rfind("DAY OF YEAR", 0) == 0) {
      if (seen == wanted) return i - 1;
      ++seen;
    }
  }
  ADD_FAILURE() << "no pass " << pass << " of day " << day << " in the golden transcript";
  return 0;
}

// LinesBetween: takes lines, a first index and the start of a closing line, gives the lines
// from first up to and including the first later line that begins with closing.
inline std::vector<std::string> LinesBetween(const std::vector<std::string>& lines, std::size_t first,
                                             const std::string& closing) {
  std::vector<std::string> out;
  for (std::size_t i = first; i < lines.size(); ++i) {
    out.push_back(lines[i]);
    if (i > first && lines[i].rfind(closing, 0) == 0) return out;
  }
  ADD_FAILURE() << "no line beginning with \"" << closing << "\" after line " << first;
  return out;
}

// IndexOfLineStarting: takes lines and a start text, gives the index of the first line from
// `from` on that begins with it, or lines.size() when there is none.
inline std::size_t IndexOfLineStarting(const std::vector<std::string>& lines, const std::string& start,
                                       std::size_t from = 0) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    if (lines[i].rfind(start, 0) == 0) return i;
  }
  return lines.size();
}

// TempPath: takes a name, gives a path for it in the test's temporary directory, with no file
// there yet; the process id keeps tests that run side by side apart.
inline std::string TempPath(const std::string& name) {
  const std::string path = ::testing::TempDir() + "heliovel_" + std::to_string(::getpid()) + "_" + name;
  std::remove(path.c_str());
  return path;
}

// ProgramFixture: a HourPassState and a console built from answers and a printer target.
class ProgramFixture {
 public:
  explicit ProgramFixture(std::string answers = "", std::string printerTarget = "/dev/null")
      : console(std::make_unique<heliovel::StringLineReader>(std::move(answers)), std::move(printerTarget)) {}

  heliovel::Console console;
  heliovel::HourPassState state;

  // SetSite: the site record as the site dialogue leaves it, without the dialogue (degrees
  // north and west, feet).
  void SetSite(double latitudeDeg, double longitudeDeg, double elevationFeet) {
    state.site.latitudeDeg = latitudeDeg;
    state.site.longitudeDeg = longitudeDeg;
    state.site.elevationFeet = elevationFeet;
    heliovel::SiteGeometry(state.site);
  }

  // StartDay: the day run as the date step leaves it for a day run that starts on day of
  // month and year.
  void StartDay(double day, double month, double year) { heliovel::StartDayRunAt(state.dayRun, day, month, year); }

  // RunPass: hour pass k (1 to 24) of the current day run as the day run makes it, its report
  // printed up to and including `last`.
  void RunPass(int k, PassStep last = PassStep::kVelocity) {
    heliovel::BeginHourPass(state.dayRun, k);
    heliovel::HourPass(console, state, last);
  }

  // RunPassAt: SetSite, StartDay and RunPass together, for one pass at a site and date.
  void RunPassAt(double latitudeDeg, double longitudeDeg, double day, double month, double year, int k,
                 PassStep last = PassStep::kVelocity) {
    SetSite(latitudeDeg, longitudeDeg, 0);
    StartDay(day, month, year);
    RunPass(k, last);
  }

  // RunGoldenDays: the golden run's day runs from day `first` to day `last` of January 1995 at
  // the site already set, each as the loop runs it (24 passes, the carried values kept).
  void RunGoldenDays(int first, int last) {
    for (int day = first; day <= last; ++day) {
      StartDay(day, 1, 1995);
      heliovel::DayRun(console, state);
    }
  }

  // ScreenText, ScreenLines: everything on the screen so far, as one text or as its lines.
  const std::string& ScreenText() { return console.screen().Text(); }
  std::vector<std::string> ScreenLines() { return SplitLines(ScreenText()); }
  // ScreenLine: line n (0-based) of the screen text; empty past the end.
  std::string ScreenLine(std::size_t n) {
    const std::vector<std::string> lines = ScreenLines();
    return n < lines.size() ? lines[n] : std::string();
  }
  // ClearScreen: forgets the screen text, so that the next step's lines start at line 0.
  void ClearScreen() { console.screen().ClearText(); }
};

}  // namespace heliovel_test
