#pragma once
// The two output devices, screen and printer. Each knows its current column; the item rules
// (the fit rule, TAB, numbers with their blanks) live in Device and hold for both.
#include <sys/types.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "textio/number_text.h"
#include "textio/printer_target.h"

namespace heliovel {

inline constexpr int kDeviceWidth = 80;

// WriteStandardOutput: text on standard output (stdio's stdout), flushed; false when any of
// it could not be written (errno says why). For the help, version and now texts, which are
// written whole, not through a Screen.
bool WriteStandardOutput(std::string_view text);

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
  explicit Screen(int fd);
  ~Screen() override;

  // Device's item rules with the same bytes, written straight into the buffer: no virtual
  // call or temporary string per item. They hide Device's versions, which still give the same
  // result through a Device&.
  void PrintText(std::string_view text);
  void PrintNumber(double value, Precision precision = Precision::kDouble);
  void PrintTab(int n);
  void EndLine();
  void WriteRaw(std::string_view chars) { WriteChars(chars); }

  // Writes what is buffered. Throws ScreenGone when the output went away, or BreakRequested
  // when a break cuts a wait for the screen short (what it did not take stays buffered).
  void Flush();
  // After a break: writes what the screen takes within graceMs milliseconds, break or not; when
  // it did not take everything, drops the rest and writes nothing more. Throws ScreenGone as
  // Flush does.
  void FlushAfterBreak(int graceMs);
  // Everything written so far, for a screen without a file descriptor (a copy, good until
  // the next call).
  const std::string& Text() const;
  // The same without the copy, good until the next write.
  std::string_view View() const { return {data_.get(), size_}; }
  void ClearText() {
    size_ = 0;
    lineStart_ = 0;
    flushedLineTail_.clear();
    column_ = 1;
  }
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
  // Writes size bytes at bytes; written counts what the screen took, also when it throws.
  // Waits for a screen that takes nothing give way to the break (BreakRequested).
  void WriteOut(const char* bytes, std::size_t size, std::size_t& written);
  // One write that does not wait where the system offers one (a pipe or a socket).
  ssize_t WriteSome(const char* bytes, std::size_t size);
  // The first n bytes of the buffer were written: the rest moves to the front.
  void DropWritten(std::size_t n);
  // Room for n more bytes (grows only for an item larger than the spare room, or for a
  // screen without a file descriptor, which keeps everything).
  void Reserve(std::size_t n) {
    if (capacity_ - size_ < n) Grow(n);
  }
  void Grow(std::size_t n);
  // Appends n bytes that fit; a short copy without a library call.
  void Append(const char* bytes, std::size_t n);
  // After each item, as before: the buffer goes out once it is large.
  void FlushIfLarge() {
    if (fd_ >= 0 && size_ >= kFlushSize) Flush();
  }
  static constexpr std::size_t kFlushSize = 1 << 16;
  int fd_;
  bool writesWithoutWaiting_ = false;  // pwritev2(RWF_NOWAIT): a full pipe says so, never blocks
  std::unique_ptr<char[]> data_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  // Where the current line begins in the buffer, or npos when it began before the last flush;
  // flushedLineTail_ then holds its part already written.
  std::size_t lineStart_ = 0;
  std::string flushedLineTail_;
  mutable std::string text_;  // Text()'s copy
};

inline void Screen::Append(const char* bytes, std::size_t n) {
  char* d = data_.get() + size_;
  // Overlapping fixed-size moves cover every length up to 64 exactly.
  if (n <= 16) {
    if (n >= 8) {
      std::uint64_t a, b;
      std::memcpy(&a, bytes, 8);
      std::memcpy(&b, bytes + n - 8, 8);
      std::memcpy(d, &a, 8);
      std::memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
      std::uint32_t a, b;
      std::memcpy(&a, bytes, 4);
      std::memcpy(&b, bytes + n - 4, 4);
      std::memcpy(d, &a, 4);
      std::memcpy(d + n - 4, &b, 4);
    } else if (n > 0) {
      const char a = bytes[0], b = bytes[n / 2], c = bytes[n - 1];
      d[0] = a;
      d[n / 2] = b;
      d[n - 1] = c;
    }
  } else if (n <= 32) {
    char a[16], b[16];
    std::memcpy(a, bytes, 16);
    std::memcpy(b, bytes + n - 16, 16);
    std::memcpy(d, a, 16);
    std::memcpy(d + n - 16, b, 16);
  } else if (n <= 64) {
    char a[32], b[32];
    std::memcpy(a, bytes, 32);
    std::memcpy(b, bytes + n - 32, 32);
    std::memcpy(d, a, 32);
    std::memcpy(d + n - 32, b, 32);
  } else {
    std::memcpy(d, bytes, n);
  }
  size_ += n;
}

[[gnu::always_inline]] inline void Screen::PrintText(std::string_view text) {
  const std::size_t n = text.size();
  // Nearly every item fits on its line: no line end, no wrap.
  if (static_cast<int>(n) <= kDeviceWidth + 1 - column_ && capacity_ - size_ >= n) {
    Append(text.data(), n);
    column_ += static_cast<int>(n);
    FlushIfLarge();
    return;
  }
  Device::PrintText(text);
}

inline void Screen::PrintNumber(double value, Precision precision) {
  // Written in place; in the rare case that it does not fit, moved on for the line end.
  Reserve(kMaxNumberText + 2);
  char* start = data_.get() + size_;
  char* end = WriteNumberText(start, value, precision);
  *end++ = ' ';
  const int n = static_cast<int>(end - start);
  if (n > kDeviceWidth + 1 - column_ && column_ != 1) {
    std::memmove(start + 1, start, static_cast<std::size_t>(n));
    *start = '\n';
    size_ += 1;
    lineStart_ = size_;
    column_ = 1;
  }
  size_ += static_cast<std::size_t>(n);
  column_ += n;
  FlushIfLarge();
}

inline void Screen::EndLine() {
  Reserve(1);
  data_[size_++] = '\n';
  lineStart_ = size_;
  column_ = 1;
  FlushIfLarge();
}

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

  // Device's item rules with the same bytes, an item that needs no line end straight into the
  // buffer: no virtual call or temporary string per item. They hide Device's versions, which
  // still give the same result through a Device&.
  void PrintText(std::string_view text);
  void PrintNumber(double value, Precision precision = Precision::kDouble);
  void PrintTab(int n);
  void EndLine() { WriteLineEnd(); }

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
  // After a break: sends what the printer takes at once, closes, and gives a spooler up to
  // half a second to take what it was sent and a moment more to report; throws
  // PrinterFailure when it reports a failure in that time.
  void CloseAfterBreak();
  // Closes without reporting anything and without waiting, for the ways out after a failure.
  void CloseQuietly() noexcept;

 protected:
  void WriteChars(std::string_view chars) override;
  void WriteLineEnd() override;

 private:
  void Put(char c);
  // Appends printable characters that end before the 80th column; false (nothing done) for
  // any other text, which takes Device's rules.
  bool AppendShort(std::string_view chars);
  std::string target_;
  PrinterConnection connection_;
  std::string buffer_;
};

}  // namespace heliovel
