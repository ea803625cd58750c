#include "textio/console.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "textio/answer.h"

namespace heliovel {
namespace {

// How long the screen may take the rest of its bytes and the break mark after a break.
constexpr int kScreenGraceAfterBreakMs = 50;

}  // namespace

Console::Console(const ConsoleSetup& setup)
    : screen_(setup.outputFd), printer_(setup.printerTarget), inputFd_(setup.inputFd) {
  printer_.SetTimeout(setup.printerTimeoutSeconds);
  // Everything up to a wait for the printer is on the screen while it lasts.
  printer_.SetBeforeWait([this] { screen_.Flush(); });
  const bool inTerminal = isatty(setup.inputFd) == 1;
  const bool outTerminal = isatty(setup.outputFd) == 1;
  interactive_ = inTerminal && outTerminal;
  screenIsTerminal_ = outTerminal;
  if (interactive_) {
    reader_ = MakeTerminalLineReader(setup.inputFd);
  } else {
    // A terminal keyboard with a redirected screen still echoes into the terminal, not into
    // the transcript, so the transcript gets its line ends from the program.
    reader_ = std::make_unique<FdLineReader>(setup.inputFd, false);
  }
}

Console::Console(std::unique_ptr<LineReader> reader, std::string printerTarget)
    : reader_(std::move(reader)), screen_(-1), printer_(std::move(printerTarget)) {}

Console::~Console() { RestoreTerminal(); }

std::optional<std::string> Console::ReadAnswerLine(std::string_view prompt) {
  screen_.WriteRaw(prompt);
  screen_.WriteRaw("? ");
  ReadStatus status;
  if (reader_->ShowsPrompt()) {
    const std::string lineText = screen_.CurrentLine();
    screen_.DetachCurrentLine();
    status = reader_->ReadLine(line_, lineText);
  } else {
    screen_.Flush();
    status = reader_->ReadLine(line_, {});
  }
  // A break that came with the end of the input or the answer still counts as the break,
  // and its mark goes at the cursor, before any line end.
  BreakCheck();
  if (status != ReadStatus::kLine && status != ReadStatus::kTooLong) throw InputEnded{};
  if (reader_->EchoesLineEnd()) {
    screen_.NoteLineEndShown();  // the terminal already moved to the next line
  } else {
    screen_.EndLine();
  }
  BreakCheck();
  if (status == ReadStatus::kTooLong) return std::nullopt;
  return line_;
}

std::string Console::AskText(std::string_view prompt) {
  for (;;) {
    BreakCheck();
    const std::optional<std::string> line = ReadAnswerLine(prompt);
    TextAnswer answer = line ? ParseTextAnswer(*line) : TextAnswer{AnswerStatus::kUnreadable, {}};
    if (answer.status == AnswerStatus::kReadable) return std::move(answer.text);
    screen_.EndLine();
    screen_.WriteRaw("Redo from start");
    screen_.EndLine();
  }
}

double Console::AskNumber(std::string_view prompt) {
  for (;;) {
    BreakCheck();
    const std::optional<std::string> line = ReadAnswerLine(prompt);
    const NumberAnswer answer = line ? ParseNumberAnswer(*line) : NumberAnswer{AnswerStatus::kUnreadable, 0};
    if (answer.status == AnswerStatus::kReadable) return answer.value;
    screen_.EndLine();
    if (answer.status == AnswerStatus::kOverflow) {
      screen_.WriteRaw("Overflow");
      screen_.EndLine();
    }
    screen_.WriteRaw("Redo from start");
    screen_.EndLine();
  }
}

void Console::ClearScreen() {
  if (screenIsTerminal_) screen_.WriteRaw("\x1b[H\x1b[2J");
  screen_.NoteLineEndShown();
}

void Console::WaitForKey() {
  screen_.Flush();
  termios saved{};
  if (tcgetattr(inputFd_, &saved) != 0) return;
  tcflush(inputFd_, TCIFLUSH);
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  NoteTerminalChanged(true);
  tcsetattr(inputFd_, TCSANOW, &raw);
  g_breakSignal = 0;
  if (WaitReadable(inputFd_)) {
    char key;
    while (::read(inputFd_, &key, 1) < 0 && errno == EINTR) {
    }
  }
  tcsetattr(inputFd_, TCSANOW, &saved);
  NoteTerminalChanged(false);
}

void Console::ReportPrinterFailure(const PrinterFailure& failure) {
  screen_.EndLine();
  screen_.WriteRaw(failure.message);
  screen_.WriteRaw(" in ");
  screen_.WriteRaw(failure.location.empty() ? std::string("the printer output") : failure.location);
  screen_.EndLine();
  // The spooler's own words, line by line, with its control characters made visible.
  for (const std::string& line : PrinterDetailLines(failure.detail)) {
    screen_.WriteRaw(line);
    screen_.EndLine();
  }
}

bool Console::MarkBreak(int signal) {
  reader_->DiscardPending();
  screen_.WriteRaw("*Break*");
  return signal == SIGINT;
}

bool Console::ClosePrinterAtTheEnd() {
  try {
    printer_.Close();
  } catch (PrinterFailure& failure) {
    ReportPrinterFailure(failure);
    printer_.CloseQuietly();
  } catch (const BreakRequested& request) {
    // A break while the spooler finishes: the program ends now, the spooler on its own.
    printer_.CloseQuietly();
    return MarkBreak(request.signal);
  }
  return false;
}

int Console::FinishFromCurrentException() {
  int status = 0;
  bool waitForKey = false;
  try {
    try {
      throw;
    } catch (const BreakRequested& request) {
      waitForKey = MarkBreak(request.signal);
      if (interactive_) {
        screen_.Flush();
      } else {
        // A screen that takes nothing (a pipe nobody reads) holds the way out no longer than a
        // stalled printer does; what it has not taken by then is dropped.
        screen_.FlushAfterBreak(kScreenGraceAfterBreakMs);
      }
      try {
        printer_.CloseAfterBreak();
      } catch (PrinterFailure& failure) {
        ReportPrinterFailure(failure);
      }
    } catch (const InputEnded&) {
      screen_.EndLine();
      waitForKey = ClosePrinterAtTheEnd();
    } catch (PrinterFailure& failure) {
      ReportPrinterFailure(failure);
      printer_.CloseQuietly();
      waitForKey = true;
    } catch (const ScreenGone& gone) {
      printer_.CloseQuietly();
      if (gone.error != EPIPE) {
        const char* text = std::strerror(gone.error);
        (void)!::write(STDERR_FILENO, "heliovel: screen output failed: ", 32);
        (void)!::write(STDERR_FILENO, text, std::strlen(text));
        (void)!::write(STDERR_FILENO, "\n", 1);
        status = 1;
      }
      RestoreTerminal();
      return status;
    }
    if (waitForKey && interactive_) {
      screen_.EndLine();
      screen_.WriteRaw("Hit any key to return to system");
      WaitForKey();
      screen_.EndLine();
    }
    screen_.Flush();
  } catch (const ScreenGone&) {
    printer_.CloseQuietly();
  } catch (const BreakRequested&) {
    // A break while the last of the screen waits to be written: the program ends as it would.
    printer_.CloseQuietly();
  }
  RestoreTerminal();
  return status;
}

}  // namespace heliovel
