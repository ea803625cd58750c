#pragma once
// The text console: the screen and the printer devices, answers, screen control and the
// ways the program ends.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "textio/break_check.h"
#include "textio/device.h"
#include "textio/line_reader.h"

namespace heliovel {

// End of input while an answer was awaited.
struct InputEnded {};

struct ConsoleSetup {
  int inputFd = 0;
  int outputFd = 1;
  std::string printerTarget = std::string(kDefaultPrinterTarget);
  double printerTimeoutSeconds = kDefaultPrinterTimeout;
};

class Console {
 public:
  // The process's own console: standard input and output, terminals or not.
  explicit Console(const ConsoleSetup& setup);
  // A console for tests: answers from reader, the screen kept in memory (Screen::Text()).
  Console(std::unique_ptr<LineReader> reader, std::string printerTarget);
  ~Console();

  Screen& screen() { return screen_; }
  Printer& printer() { return printer_; }
  // True when both the keyboard and the screen are a terminal.
  bool interactive() const { return interactive_; }

  // AskText: prompt and "? " at the cursor, one answer line, a line end; "Redo from start"
  // until readable. Throws InputEnded at the end of input.
  std::string AskText(std::string_view prompt);
  // AskNumber: the same for a number; "Overflow" before "Redo from start" beyond a double.
  double AskNumber(std::string_view prompt);

  // ClearScreen: ESC [ H ESC [ 2 J when the screen is a terminal; nothing in a transcript.
  void ClearScreen();
  // FunctionKeyLineOff: a terminal has no function-key legend, so nothing is written.
  void FunctionKeyLineOff() {}

  // Ends the program for the reason in the current exception (BreakRequested, InputEnded,
  // PrinterFailure or ScreenGone) and returns the exit status. Call it from a catch block.
  int FinishFromCurrentException();

 private:
  // ReadAnswerLine: the next answer line; nothing for one too long to keep (an unreadable
  // answer). Throws InputEnded at the end of the answers or a break.
  std::optional<std::string> ReadAnswerLine(std::string_view prompt);
  void WaitForKey();
  void ReportPrinterFailure(const PrinterFailure& failure);
  // The break mark at the cursor; gives whether the key wait follows (the break key).
  bool MarkBreak(int signal);
  // The printer closed at the end of the answers; gives whether the key wait follows.
  bool ClosePrinterAtTheEnd();

  std::unique_ptr<LineReader> reader_;
  Screen screen_;
  Printer printer_;
  bool interactive_ = false;
  bool screenIsTerminal_ = false;
  int inputFd_ = -1;
  std::string line_;
};

}  // namespace heliovel
