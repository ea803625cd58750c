#pragma once
// The two output devices, screen and printer. Each knows its current column; the item rules
// (the fit rule, TAB, numbers with their blanks) live in Device and hold for both.
#include <functional>
#include <string>
#include <string_view>

#include "textio/number_text.h"
#include "textio/printer_target.h"

namespace heliovel {

inline constexpr int kDeviceWidth = 80;

class Device {
 public:
  virtual ~Device() = default;
  Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Current column, 1-based.
  int Column() const { return column_; }

  // PrintText: one text item; a line end first when it does not fit and the column is not 1.
  void PrintText(std::string_view text);
  // PrintNumber: NumberText and one blank, as one item under the fit rule.
  void PrintNumber(double value, Precision precision = Precision::kDouble);
  // PrintTab: TAB(n), a move to column ((n - 1) mod 80) + 1 with blanks, or a line end first.
  void PrintTab(int n);
  // EndLine: the line end.
  void EndLine();
  // Characters at the cursor, without the fit rule (prompts, the break mark).
  void WriteRaw(std::string_view chars) { WriteChars(chars); }

 protected:
  virtual void WriteChars(std::string_view chars) = 0;
  virtual void WriteLineEnd() = 0;
  int column_ = 1;

 private:
  std::string scratch_;  // reused for number texts: no allocation per item
};

// The screen: output buffered in memory and written to a file descriptor on Flush (or when
// the buffer is large). With fd < 0 the text is only kept, for tests (Text()).
class Screen final : public Device {
 public:
  explicit Screen(int fd) : fd_(fd) { buffer_.reserve(kFlushSize + 4096); }
  ~Screen() override;

  // Writes what is buffered. Throws ScreenGone when the output went away.
  void Flush();
  // Everything written so far, for a screen without a file descriptor.
  const std::string& Text() const { return buffer_; }
  void ClearText() { buffer_.clear(); column_ = 1; }
  // The text written on the current line so far (what stands in front of a prompt).
  std::string CurrentLine() const;
  // Drops the current line's text from what is still to be written (the line editor
  // redraws it as part of its prompt); the column is kept. Flushes the rest first.
  void DetachCurrentLine();
  // The cursor is at column 1 of a fresh line without the program having written a line end
  // (a terminal's echo of Enter, a screen clear).
  void NoteLineEndShown();

 protected:
  void WriteChars(std::string_view chars) override;
  void WriteLineEnd() override;

 private:
  void WriteOut(std::string_view bytes);
  static constexpr std::size_t kFlushSize = 1 << 16;
  int fd_;
  std::string buffer_;
  // Where the current line begins in buffer_, or npos when it began before the last flush;
  // flushedLineTail_ then holds its part already written.
  std::size_t lineStart_ = 0;
  std::string flushedLineTail_;
};

// The screen output went away (a closed pipe) or could not be written.
struct ScreenGone {
  int error;
};

// The printer: opened at the first byte, bytes buffered and sent on Flush, CR LF line ends,
// and a line end sent at once after the 80th character of a line.
class Printer final : public Device {
 public:
  explicit Printer(std::string target) : target_(std::move(target)) {}
  ~Printer() override;

  bool IsOpen() const { return connection_.IsOpen(); }
  // The printer timeout in seconds: how long the printer may take no byte.
  void SetTimeout(double seconds) { connection_.SetTimeout(seconds); }
  // Called before the program first waits for the printer in an operation (to flush the
  // screen, so that everything up to the wait shows).
  void SetBeforeWait(std::function<void()> beforeWait) { connection_.SetBeforeWait(std::move(beforeWait)); }
  // Sends what is buffered. Throws PrinterFailure, or BreakRequested when a break cuts a
  // wait for the printer short.
  void Flush();
  // Sends what is buffered and closes the connection (waiting for a spooler); throws
  // PrinterFailure (or BreakRequested) when that fails. Does nothing when the printer was
  // never opened.
  void Close();
  // After a break: sends what the printer takes at once, closes, and gives a spooler half a
  // second to report; throws PrinterFailure when it reports a failure in that time.
  void CloseAfterBreak();
  // Closes without reporting anything and without waiting, for the ways out after a failure.
  void CloseQuietly() noexcept;
  const std::string& Target() const { return target_; }

 protected:
  void WriteChars(std::string_view chars) override;
  void WriteLineEnd() override;

 private:
  void Put(char c);
  std::string target_;
  PrinterConnection connection_;
  std::string buffer_;
};

}  // namespace heliovel
