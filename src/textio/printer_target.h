#pragma once
// Where the printer's bytes go: a device or file path, or "|COMMAND", a print spooler started
// without a shell that reads the bytes on its standard input.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace heliovel {

// The default target: the system's print spooler.
inline constexpr std::string_view kDefaultPrinterTarget = "|lp";

// A printer failure, with one of the five messages ("Device unavailable", "Device timeout",
// "Out of paper", "Device fault", "Device I/O error") and where it occurred.
struct PrinterFailure {
  std::string message;
  std::string location;
};

// The message for a failure while sending, from the system's error number.
std::string PrinterMessageForError(int error);

class PrinterConnection {
 public:
  PrinterConnection() = default;
  ~PrinterConnection() { Abandon(); }
  PrinterConnection(const PrinterConnection&) = delete;
  PrinterConnection& operator=(const PrinterConnection&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Opens a path (created or truncated) or starts the spooler. Throws PrinterFailure.
  void Open(const std::string& target);
  // Sends every byte or throws PrinterFailure.
  void Send(std::string_view bytes);
  // Closes; for a spooler waits until it has taken the job and throws PrinterFailure when
  // it reports a failure.
  void Close();
  // Closes without reporting (a spooler is still waited for, so no job is cut short).
  void Abandon() noexcept;

 private:
  int fd_ = -1;
  pid_t spooler_ = -1;
};

}  // namespace heliovel
