#pragma once
// Where the printer's bytes go: a device or file path, or "|COMMAND", a print spooler started
// without a shell that reads the bytes on its standard input. Every wait for the printer
// gives way to the break key and ends after the printer timeout.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace heliovel {

// The default target: the system's print spooler.
inline constexpr std::string_view kDefaultPrinterTarget = "|lp";

// How long the printer may take no byte (or a spooler may take to finish) before the run
// ends with "Device timeout", in seconds.
inline constexpr double kDefaultPrinterTimeout = 30;

// ParsePrinterTimeout: seconds from a text of digits with an optional decimal fraction,
// above 0 and at most kMaxPrinterTimeout; false for any other text.
inline constexpr double kMaxPrinterTimeout = 86400;  // a day
bool ParsePrinterTimeout(const std::string& text, double& seconds);

// A printer failure, with one of the five messages ("Device unavailable", "Device timeout",
// "Out of paper", "Device fault", "Device I/O error") and where it occurred. detail is the
// spooler's own error output, or why a target can't be used, or empty.
struct PrinterFailure {
  std::string message;
  std::string location;
  std::string detail;
};

// PrinterDetailLines: the lines of a failure's detail as they are shown, each control
// character but a tab made '?' (carriage returns dropped); none for an empty detail.
std::vector<std::string> PrinterDetailLines(std::string_view detail);

// The message for a failure while sending, from the system's error number.
std::string PrinterMessageForError(int error);

// CheckPrinterTarget: empty when target can be tried, else why not (a spooler command that
// is not one: nothing but blanks, an unterminated quote).
std::string CheckPrinterTarget(std::string_view target);

class PrinterConnection {
 public:
  PrinterConnection() = default;
  ~PrinterConnection() { Abandon(); }
  PrinterConnection(const PrinterConnection&) = delete;
  PrinterConnection& operator=(const PrinterConnection&) = delete;

  // The printer timeout in seconds (above 0).
  void SetTimeout(double seconds) { timeoutMs_ = static_cast<long long>(seconds * 1000); }
  // Called once before each wait for the printer (the console flushes the screen there).
  void SetBeforeWait(std::function<void()> beforeWait) { beforeWait_ = std::move(beforeWait); }

  bool IsOpen() const { return fd_ >= 0; }
  // Opens a path (created or truncated) or starts the spooler. A FIFO is waited for until a
  // reader comes. Throws PrinterFailure, or BreakRequested when a break cuts the wait short.
  void Open(const std::string& target);
  // Sends every byte, or throws PrinterFailure or BreakRequested; sent counts the bytes the
  // printer took, also when it throws. A spooler that has ended or closed its input is a
  // failure before anything is sent. A file or a device takes one write(2) per piece; a pipe
  // too when the process ignores SIGPIPE (as the program does from its start), else SIGPIPE
  // is held back around the write. The handling is read when the connection opens.
  void Send(std::string_view bytes, std::size_t& sent);
  // Sends what the printer takes at once without waiting; gives how many bytes that was.
  std::size_t SendWhatFits(std::string_view bytes) noexcept;
  // Closes; for a spooler waits (up to the timeout) until it has taken the job and throws
  // PrinterFailure when it reports a failure. Throws BreakRequested when a break cuts the
  // wait short (the spooler is then left to finish on its own).
  void Close();
  // Closes, break or not, once a spooler has taken every byte sent or graceMs milliseconds
  // have passed, and waits a moment (within the grace) for it to end; throws PrinterFailure
  // when it reported a failure in that time. A spooler still at work is left to finish.
  void CloseWithin(int graceMs);
  // The same without reporting anything.
  void Abandon() noexcept;

 private:
  void OpenPath(const std::string& path);
  void StartSpooler(std::string_view command);
  ssize_t Write(std::string_view bytes);
  void CheckSpooler();
  void DrainSpoolerText() noexcept;
  void NoteWait();
  bool WaitForSpooler(long long deadlineMs, bool breakable, int& status);
  void ReleaseSpooler() noexcept;
  void WaitUntilTaken(long long deadlineMs) noexcept;
  bool CloseAndWaitBriefly(int graceMs, int& status) noexcept;
  [[noreturn]] void Fail(std::string message);

  int fd_ = -1;
  bool holdSigpipe_ = true;  // a write into fd_ could raise SIGPIPE: it is held back around it
  pid_t spooler_ = -1;
  int errorFd_ = -1;         // the read end of the spooler's standard error
  std::string spoolerText_;  // its first bytes; the rest is read and dropped
  long long timeoutMs_ = static_cast<long long>(kDefaultPrinterTimeout * 1000);
  std::function<void()> beforeWait_;
  bool waitNoted_ = false;
};

}  // namespace heliovel
