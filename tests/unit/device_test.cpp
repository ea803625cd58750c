// The two output devices: the fit rule, TAB and the screen's 80 columns, and the printer's
// bytes, its opening and its failures.
#include "textio/device.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "textio/printer_target.h"
#include "textio/text_functions.h"

namespace {

using heliovel::Device;
using heliovel::Precision;
using heliovel::Printer;
using heliovel::PrinterFailure;
using heliovel::Screen;

std::string Xs(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// One sequence of items on a device, what it must leave on the screen or the paper, and the
// column it must leave the device in.
struct DeviceCase {
  const char* what;
  std::function<void(Device&)> write;
  // On the screen a line end is "\n"; on paper it is CR LF.
  std::string expected;
  // Columns count from 1. A screen line filled with 80 characters leaves column 81, while the
  // printer has already ended that line and is back at 1.
  int column;
};

void CheckScreenCases(const std::vector<DeviceCase>& cases) {
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new screen for each case, so every sequence starts at column 1 with no text before it.
    Screen screen(-1);
    c.write(screen);
    EXPECT_EQ(screen.Text(), c.expected);
    EXPECT_EQ(screen.Column(), c.column);
  }
}

// An item moves to a new line when column - 1 + length exceeds 80, unless it already starts at
// column 1. A number's length includes its leading blank or minus sign and its trailing blank:
// 12345 takes 7, and 74 + 7 = 81 no longer fits, while 1234 takes 6 and fills the line exactly.
TEST(ScreenItems, FitRule) {
  CheckScreenCases({
      {"7-character number at column 75 starts a new line",
       [](Device& d) {
         d.PrintText(Xs(74));
         d.PrintNumber(12345);
       },
       Xs(74) + "\n 12345 ", 8},
      {"negative 7-character number at column 75",
       [](Device& d) {
         d.PrintText(Xs(74));
         d.PrintNumber(-12345);
       },
       Xs(74) + "\n-12345 ", 8},
      {"6-character number at column 75 fits",
       [](Device& d) {
         d.PrintText(Xs(74));
         d.PrintNumber(1234);
       },
       Xs(74) + " 1234 ", 81},
      {"6-character text at column 75 fits",
       [](Device& d) {
         d.PrintText(Xs(74));
         d.PrintText("abcdef");
       },
       Xs(74) + "abcdef", 81},
      {"7-character text at column 75 starts a new line",
       [](Device& d) {
         d.PrintText(Xs(74));
         d.PrintText("abcdefg");
       },
       Xs(74) + "\nabcdefg", 8},
      {"an item of 85 at column 1 is written unchanged (the screen wraps it)",
       [](Device& d) { d.PrintText(std::string(85, 'y')); }, std::string(80, 'y') + "\n" + std::string(5, 'y'), 6},
      {"an item of 80 at column 2 starts a new line",
       [](Device& d) {
         d.PrintText("x");
         d.PrintText(std::string(80, 'y'));
       },
       "x\n" + std::string(80, 'y'), 81},
      {"a number after a full line of 80",
       [](Device& d) {
         // A full line leaves its line end pending at column 81. The number's move supplies that
         // one line end, so no empty line appears between them.
         d.PrintText(Xs(80));
         d.PrintNumber(5);
       },
       Xs(80) + "\n 5 ", 4},
      {"an empty text writes nothing, not even a line end",
       [](Device& d) {
         d.PrintText(Xs(80));
         d.PrintText("");
       },
       Xs(80), 81},
      {"a single's text is measured with its own digits",
       [](Device& d) {
         d.PrintText(Xs(70));
         // " .3333333 " is 10 characters and 70 + 10 = 80 fits. Measured with a double's digits,
         // the item would be too long and would move to the next line.
         d.PrintNumber(1.0 / 3.0, Precision::kSingle);
       },
       Xs(70) + " .3333333 ", 81},
      {"RISE, 5, 32, Local Time",
       [](Device& d) {
         // Each number brings its own blanks, so 5 and 32 stand two blanks apart: 4 + 3 + 4 + 10 =
         // 21 characters, which leaves column 22.
         d.PrintText("RISE");
         d.PrintNumber(5);
         d.PrintNumber(32);
         d.PrintText("Local Time");
       },
       "RISE 5  32 Local Time", 22},
  });
}

// A target below 1 counts as 1, and one above 80 wraps round by 80s: 85 becomes 5 and 160 becomes
// 80. A target left of the current column ends the line first, then blanks lead up to it; a target
// equal to the column writes nothing.
TEST(ScreenItems, Tab) {
  // Each row: the column before the move (reached with x's), TAB(n), what the move writes.
  struct TabCase {
    int column;
    int n;
    std::string written;
    int columnAfter;
  };
  const TabCase cases[] = {
      {1, 19, Blanks(18), 19}, {30, 8, "\n" + Blanks(7), 8},
      {19, 19, "", 19},        {1, 0, "", 1},
      {5, 0, "\n", 1},         {1, -7, "", 1},
      {1, 1, "", 1},           {1, 80, Blanks(79), 80},
      {1, 81, "", 1},          {3, 81, "\n", 1},
      {1, 85, Blanks(4), 5},   {1, 160, Blanks(79), 80},
      {10, 90, "", 10},        {81, 80, "\n" + Blanks(79), 80},
      {80, 80, "", 80},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE("TAB(" + std::to_string(c.n) + ") at column " + std::to_string(c.column));
    Screen screen(-1);
    // Column 81 is reached with 80 x's, the full line whose line end is still pending. For column
    // 1 the text is empty and writes nothing.
    screen.PrintText(Xs(c.column - 1));
    screen.PrintTab(c.n);
    EXPECT_EQ(screen.Text(), Xs(c.column - 1) + c.written);
    EXPECT_EQ(screen.Column(), c.columnAfter);
  }
}

// Raw text has no fit rule: it is broken wherever column 80 falls. The break waits for the 81st
// character, so an explicit line end after 80 characters takes its place instead of adding a
// second.
TEST(ScreenItems, EightyColumns) {
  CheckScreenCases({
      {"exactly 80 characters then a line end give no empty line",
       [](Device& d) {
         d.WriteRaw(Xs(80));
         d.EndLine();
       },
       Xs(80) + "\n", 1},
      {"the 81st character first moves to a new line", [](Device& d) { d.WriteRaw(Xs(80) + "y"); }, Xs(80) + "\ny", 2},
      {"a long raw text keeps wrapping", [](Device& d) { d.WriteRaw(std::string(170, 'y')); },
       std::string(80, 'y') + "\n" + std::string(80, 'y') + "\n" + std::string(10, 'y'), 11},
      {"an empty line is a line end at column 1",
       [](Device& d) {
         d.EndLine();
         d.EndLine();
       },
       "\n\n", 1},
  });
}

// A directory of its own for files the printer writes, removed at the end.
class PrinterFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "heliovel-printer-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern must be writable, and dir_ can
    // take the name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  // Binary mode keeps CR LF as written. A file that cannot be opened gives an empty string, the
  // same as an empty file.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::path dir_;
};

// Unlike the screen, the printer ends a line as soon as its 80th character is sent. Form feed and
// line feed pass through without moving the column, and a backspace lowers it by one down to 1,
// though its byte is still sent.
TEST_F(PrinterFiles, BytesAndColumn) {
  const std::string ff = heliovel::CharText(12);
  const DeviceCase cases[] = {
      {"79 characters then a line end",
       [](Device& d) {
         d.PrintText(Xs(79));
         d.EndLine();
       },
       Xs(79) + "\r\n", 1},
      {"the 80th character sends a line end at once, so the line end after it leaves an empty line",
       [](Device& d) {
         d.PrintText(Xs(80));
         d.EndLine();
       },
       Xs(80) + "\r\n\r\n", 1},
      {"an item of 85 at column 1", [](Device& d) { d.PrintText(std::string(85, 'y')); },
       std::string(80, 'y') + "\r\n" + std::string(5, 'y'), 6},
      {"form feed leaves the column",
       [&](Device& d) {
         d.PrintText("AB");
         d.PrintText(ff);
         d.PrintText("C");
       },
       "AB\fC", 4},
      {"line feed leaves the column", [](Device& d) { d.PrintText("AB\nC"); }, "AB\nC", 4},
      {"backspace takes one off, not below 1",
       [](Device& d) {
         d.PrintText("AB\b");
         d.PrintText("\b\b\b");
       },
       "AB\b\b\b\b", 1},
      {"control characters do not count towards the 80",
       [&](Device& d) {
         // The form feed leaves the column at 80, so "y" is the 80th character and brings the CR
         // LF with it.
         d.PrintText(Xs(79));
         d.PrintText(ff);
         d.PrintText("y");
       },
       Xs(79) + "\fy\r\n", 1},
      {"a form feed after a full line",
       [&](Device& d) {
         d.PrintText(Xs(80));
         d.PrintText(ff);
       },
       Xs(80) + "\r\n\f", 1},
      {"fit rule on the printer's own column",
       [](Device& d) {
         d.PrintText(Xs(74));
         d.PrintNumber(12345);
       },
       Xs(74) + "\r\n 12345 ", 8},
      {"TAB back ends the line with CR LF",
       [](Device& d) {
         d.PrintText(Xs(29));
         d.PrintTab(8);
       },
       Xs(29) + "\r\n" + Blanks(7), 8},
      {"a row written in two groups",
       [](Device& d) {
         d.PrintText("A");
         d.PrintTab(10);
         d.PrintNumber(1.5);
         d.PrintTab(20);
         d.PrintNumber(0.983, Precision::kSingle);
         d.EndLine();
       },
       "A" + Blanks(8) + " 1.5 " + Blanks(5) + " .983 \r\n", 1},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one path, so the exact comparison also requires that opening the printer
    // discards what the previous case left.
    const std::string path = Path("lpt.prn");
    {
      Printer printer(path);
      c.write(printer);
      EXPECT_EQ(printer.Column(), c.column);
      // The column is read before closing, and the bytes are compared only after it, when the
      // whole output has reached the file.
      printer.Close();
    }
    EXPECT_EQ(Bytes(path), c.expected);
  }
}

TEST_F(PrinterFiles, OpenedOnlyByTheFirstCharacter) {
  const std::string path = Path("never.prn");
  Printer printer(path);
  printer.PrintText("");
  EXPECT_FALSE(printer.IsOpen());
  // Closing a printer that was not opened must not create the file, and must leave it usable: the
  // next character still opens it.
  printer.Close();
  EXPECT_FALSE(std::filesystem::exists(path));
  printer.PrintText("A");
  EXPECT_TRUE(printer.IsOpen());
}

// Writes one line to a printer target and closes it; gives the failure's message, or
// nothing when the printer worked.
std::optional<std::string> PrintOneLine(const std::string& target) {
  try {
    Printer printer(target);
    printer.PrintText("HELIOVEL");
    printer.EndLine();
    // Closing belongs inside the try, because a spooler's failing exit status may show up only
    // here.
    printer.Close();
  } catch (const PrinterFailure& failure) {
    return failure.message;
  }
  return std::nullopt;
}

// The printer's message after more lines than a pipe holds, "(printed)" when it took them.
std::string PrintManyLines(const std::string& target) {
  try {
    Printer printer(target);
    // 2000 lines of 72 bytes, CR LF included, make 144000 bytes. The pipe cannot hold them all, so
    // a spooler that stops reading is noticed during the writes.
    for (int i = 0; i < 2000; ++i) {
      printer.PrintText(Xs(70));
      printer.EndLine();
    }
    printer.Close();
  } catch (const PrinterFailure& failure) {
    return failure.message;
  }
  return "(printed)";
}

TEST_F(PrinterFiles, Failures) {
  // A spooler that exits at once closes the pipe: the write must fail, not kill the tests.
  struct sigaction ignore {
  }, saved{};
  // With the signal ignored, a write to a closed pipe returns an error. The saved action is put
  // back at the end because signal actions belong to the whole process.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  const struct {
    // A leading "|" makes the rest a command that reads the printout; other targets are paths.
    // /dev/full can be opened but refuses every write for lack of space, hence "Out of paper". A
    // command that cannot be found is unavailable, while false does start and then fails, which is
    // an I/O error.
    std::string target;
    const char* message;
  } cases[] = {
      {dir_.string(), "Device unavailable"},
      {Path("no-such-dir/lpt.prn"), "Device unavailable"},
      {"", "Device unavailable"},
      {"/dev/full", "Out of paper"},
      {"|heliovel-no-such-spooler", "Device unavailable"},
      {"|", "Device unavailable"},
      {"|false", "Device I/O error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("target \"" + c.target + "\"");
    EXPECT_EQ(PrintOneLine(c.target).value_or("(printed)"), c.message);
  }
  sigaction(SIGPIPE, &saved, nullptr);
}

TEST_F(PrinterFiles, SpoolerThatGoesAwayIsAFailureNotASignal) {
  // SIGPIPE left at its default, as in a program that never touched it: the printer layer
  // itself keeps the signal away and reports the closed pipe.
  struct sigaction dfl {
  }, saved{};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &dfl, &saved);
  // head leaves after one byte, so later writes meet a closed pipe. The default action would end
  // the test program there. The saved action is restored before the check.
  const std::string message = PrintManyLines("|head -c 1");
  sigaction(SIGPIPE, &saved, nullptr);
  EXPECT_EQ(message, "Device I/O error");
}

TEST_F(PrinterFiles, SpoolerThatGoesAwayTakesBackOnlyItsOwnSignal) {
  // With SIGPIPE blocked by the program, the failed write's own SIGPIPE is taken back, and one
  // the program already had pending stays pending.
  for (const bool pendingBefore : {false, true}) {
    SCOPED_TRACE(pendingBefore ? "a SIGPIPE pending before" : "none pending before");
    sigset_t pipeOnly, saved, pending;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &saved);
    // raise sends the signal to this thread, where the block keeps it pending. Pending signals of
    // this kind do not queue, so the printer has to know whether one was there before its own
    // write failed.
    if (pendingBefore) raise(SIGPIPE);
    EXPECT_EQ(PrintManyLines("|head -c 1"), "Device I/O error");
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE) == 1, pendingBefore);
    const timespec zero{};
    // A signal still pending must be taken before the old mask returns, or unblocking would
    // deliver it. The zero timeout keeps this from waiting.
    if (sigismember(&pending, SIGPIPE) == 1) sigtimedwait(&pipeOnly, nullptr, &zero);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  }
}

TEST_F(PrinterFiles, SpoolerErrorTextComesWithTheFailure) {
  try {
    // cat reads everything first, so no write fails and the trouble shows only in the exit status
    // after the pipe is closed.
    Printer printer("|sh -c 'cat > /dev/null; printf \"lp: no destination\\nsecond line\\n\" >&2; exit 1'");
    printer.PrintText("HELIOVEL");
    printer.EndLine();
    printer.Close();
    ADD_FAILURE() << "the spooler's failure was not reported";
  } catch (const PrinterFailure& failure) {
    EXPECT_EQ(failure.message, "Device I/O error");
    // The error text keeps its inner line break but loses the one at its end.
    EXPECT_EQ(failure.detail, "lp: no destination\nsecond line");
  }
}

TEST_F(PrinterFiles, SpoolerReadsTheBytes) {
  const std::string path = Path("spooled.prn");
  // status=none stops dd from writing its statistics to the error output. The file is read
  // straight afterwards, so closing the printer must wait until the spooler has finished.
  EXPECT_EQ(PrintOneLine("|dd of=" + path + " status=none").value_or("(printed)"), "(printed)");
  EXPECT_EQ(Bytes(path), "HELIOVEL\r\n");
}

}  // namespace
