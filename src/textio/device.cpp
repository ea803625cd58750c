#include "textio/device.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "textio/break_check.h"

namespace heliovel {

void Device::PrintText(std::string_view text) {
  if (text.empty()) return;
  if (static_cast<int>(text.size()) > kDeviceWidth + 1 - column_ && column_ != 1) WriteLineEnd();
  WriteChars(text);
}

void Device::PrintNumber(double value, Precision precision) {
  scratch_.clear();
  AppendNumberText(scratch_, value, precision);
  scratch_.push_back(' ');
  PrintText(scratch_);
}

void Device::PrintTab(int n) {
  int t = n - 1;
  if (t < 0) t = 0;
  t %= kDeviceWidth;
  static constexpr std::string_view kBlanks =
      "                                                                                ";
  if (column_ <= t + 1) {
    WriteChars(kBlanks.substr(0, t + 1 - column_));
  } else {
    WriteLineEnd();
    WriteChars(kBlanks.substr(0, t));
  }
}

void Device::EndLine() { WriteLineEnd(); }

// ---- screen ----

namespace {
constexpr std::string_view kBlanks = "                                                                                ";
constexpr std::size_t kScreenSpare = 4096;  // room beyond the flush size for the last items
}  // namespace

Screen::Screen(int fd) : fd_(fd), data_(new char[kFlushSize + kScreenSpare]), capacity_(kFlushSize + kScreenSpare) {
  // A pipe or a socket nobody reads blocks a plain write for ever, out of reach of the break:
  // those are written without waiting in the write itself, and waited for in a breakable poll.
  struct stat st {};
  writesWithoutWaiting_ = fd >= 0 && ::fstat(fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

Screen::~Screen() {
  try {
    Flush();
  } catch (const ScreenGone&) {
  } catch (const BreakRequested&) {
  }
}

void Screen::Grow(std::size_t n) {
  std::size_t capacity = capacity_ * 2;
  if (capacity - size_ < n) capacity = size_ + n;
  std::unique_ptr<char[]> data(new char[capacity]);
  std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void Screen::PrintTab(int n) {
  int t = n - 1;
  if (t < 0) t = 0;
  t %= kDeviceWidth;
  // At most 80 blanks, and at most one line end: one reservation covers the item.
  Reserve(kDeviceWidth + 1);
  if (column_ <= t + 1) {
    const std::size_t k = static_cast<std::size_t>(t + 1 - column_);
    Append(kBlanks.data(), k);
    column_ += static_cast<int>(k);
  } else {
    data_[size_++] = '\n';
    lineStart_ = size_;
    Append(kBlanks.data(), static_cast<std::size_t>(t));
    column_ = 1 + t;
  }
  FlushIfLarge();
}

void Screen::WriteChars(std::string_view chars) {
  // Nearly every item fits on its line: one copy, no wrap to check character by character.
  if (static_cast<int>(chars.size()) <= kDeviceWidth + 1 - column_) {
    Reserve(chars.size());
    Append(chars.data(), chars.size());
    column_ += static_cast<int>(chars.size());
  } else {
    while (!chars.empty()) {
      if (column_ > kDeviceWidth) {
        Reserve(1);
        data_[size_++] = '\n';
        lineStart_ = size_;
        column_ = 1;
      }
      const std::size_t room = static_cast<std::size_t>(kDeviceWidth + 1 - column_);
      const std::size_t k = chars.size() < room ? chars.size() : room;
      Reserve(k);
      Append(chars.data(), k);
      column_ += static_cast<int>(k);
      chars.remove_prefix(k);
    }
  }
  FlushIfLarge();
}

void Screen::WriteLineEnd() { EndLine(); }

const std::string& Screen::Text() const {
  text_.assign(data_.get(), size_);
  return text_;
}

void Screen::NoteLineEndShown() {
  lineStart_ = size_;
  flushedLineTail_.clear();
  column_ = 1;
}

std::string Screen::CurrentLine() const {
  if (lineStart_ != std::string::npos) return std::string(data_.get() + lineStart_, size_ - lineStart_);
  std::string line = flushedLineTail_;
  line.append(data_.get(), size_);
  return line;
}

ssize_t Screen::WriteSome(const char* bytes, std::size_t size) {
  if (writesWithoutWaiting_) {
    iovec piece{const_cast<char*>(bytes), size};
    const ssize_t n = ::pwritev2(fd_, &piece, 1, -1, RWF_NOWAIT);
    if (n >= 0 || (errno != EOPNOTSUPP && errno != ENOSYS)) return n;
    writesWithoutWaiting_ = false;  // a kernel without it: plain writes
  }
  return ::write(fd_, bytes, size);
}

void Screen::WriteOut(const char* bytes, std::size_t size, std::size_t& written) {
  written = 0;
  while (written < size) {
    // After a break a plain write goes only into a screen that takes bytes now.
    if (!writesWithoutWaiting_ && g_breakSignal != 0) {
      pollfd p{fd_, POLLOUT, 0};
      if (::poll(&p, 1, 0) == 0) BreakCheck();
    }
    const ssize_t n = WriteSome(bytes + written, size - written);
    if (n >= 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    const int error = errno;
    if (error == EINTR) {
      BreakCheck();  // a plain write that waited, cut short by a signal
      continue;
    }
    if (error == EAGAIN || error == EWOULDBLOCK) {
      pollfd p{fd_, POLLOUT, 0};
      if (WaitForFds(&p, 1, -1) == WaitResult::kBreak) BreakCheck();
      continue;
    }
    size_ = 0;
    fd_ = -1;  // nothing more reaches this screen
    throw ScreenGone{error};
  }
}

void Screen::DropWritten(std::size_t n) {
  // The current line's part among the written bytes is kept for CurrentLine().
  if (lineStart_ == std::string::npos) {
    flushedLineTail_.append(data_.get(), n);
  } else if (lineStart_ < n) {
    flushedLineTail_.assign(data_.get() + lineStart_, n - lineStart_);
    lineStart_ = std::string::npos;
  } else {
    lineStart_ -= n;
  }
  std::memmove(data_.get(), data_.get() + n, size_ - n);
  size_ -= n;
}

void Screen::Flush() {
  if (fd_ < 0 || size_ == 0) return;
  std::size_t written = 0;
  try {
    WriteOut(data_.get(), size_, written);
  } catch (const BreakRequested&) {
    DropWritten(written);
    throw;
  }
  DropWritten(size_);
}

void Screen::FlushAfterBreak(int graceMs) {
  if (fd_ < 0) return;
  const long long deadline = MonotonicMs() + graceMs;
  while (size_ > 0) {
    pollfd p{fd_, POLLOUT, 0};
    const long long left = deadline - MonotonicMs();
    if (left <= 0 || WaitForFds(&p, 1, static_cast<int>(left), nullptr, true) != WaitResult::kReady) break;
    // A plain write of at most PIPE_BUF into a screen that polls writable does not wait.
    const std::size_t piece = writesWithoutWaiting_ ? size_ : std::min<std::size_t>(size_, PIPE_BUF);
    const ssize_t n = WriteSome(data_.get(), piece);
    if (n > 0) {
      DropWritten(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      const int error = errno;
      size_ = 0;
      fd_ = -1;
      throw ScreenGone{error};
    }
  }
  if (size_ > 0) {
    size_ = 0;
    fd_ = -1;  // what the screen did not take in time is dropped, and so is anything after it
  }
}

void Screen::DetachCurrentLine() {
  const bool partlyShown = lineStart_ == std::string::npos && !flushedLineTail_.empty();
  std::string tail = CurrentLine();
  size_ = lineStart_ == std::string::npos ? 0 : lineStart_;
  // The editor draws the whole line as its prompt; a part already on the screen is
  // written over from column 1.
  if (partlyShown) {
    Reserve(1);
    data_[size_++] = '\r';
  }
  lineStart_ = std::string::npos;
  flushedLineTail_ = std::move(tail);
  if (fd_ >= 0 && size_ > 0) {
    std::size_t written = 0;
    try {
      WriteOut(data_.get(), size_, written);
    } catch (const BreakRequested&) {
      std::memmove(data_.get(), data_.get() + written, size_ - written);
      size_ -= written;
      throw;
    }
  }
  size_ = 0;
}

// ---- printer ----

Printer::~Printer() { CloseQuietly(); }

void Printer::Put(char c) {
  if (!connection_.IsOpen()) connection_.Open(target_);
  buffer_.push_back(c);
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 32) {
    if (column_ == kDeviceWidth) {
      buffer_.append("\r\n");
      column_ = 1;
    } else {
      ++column_;
    }
  } else if (u == 13) {
    column_ = 1;
  } else if (u == 8) {
    if (column_ > 1) --column_;
  }
}

void Printer::WriteChars(std::string_view chars) {
  while (!chars.empty()) {
    // Printable characters short of the 80th column only advance it: they go in one piece.
    // The 80th character and control characters take Put's character rules.
    std::size_t run = 0;
    const std::size_t room = column_ < kDeviceWidth ? static_cast<std::size_t>(kDeviceWidth - column_) : 0;
    while (run < chars.size() && run < room && static_cast<unsigned char>(chars[run]) >= 32) ++run;
    if (run == 0) {
      Put(chars.front());
      chars.remove_prefix(1);
      continue;
    }
    if (!connection_.IsOpen()) connection_.Open(target_);
    buffer_.append(chars.data(), run);
    column_ += static_cast<int>(run);
    chars.remove_prefix(run);
  }
  if (buffer_.size() >= 8192) Flush();
}

bool Printer::AppendShort(std::string_view chars) {
  if (chars.empty() || static_cast<int>(chars.size()) > kDeviceWidth - column_) return false;
  for (const char c : chars) {
    if (static_cast<unsigned char>(c) < 32) return false;
  }
  if (!connection_.IsOpen()) connection_.Open(target_);
  buffer_.append(chars.data(), chars.size());
  column_ += static_cast<int>(chars.size());
  if (buffer_.size() >= 8192) Flush();
  return true;
}

void Printer::PrintText(std::string_view text) {
  // Short of the 80th column no line end goes first (the fit rule) and none comes after.
  if (!AppendShort(text)) Device::PrintText(text);
}

void Printer::PrintNumber(double value, Precision precision) {
  char text[kMaxNumberText + 1];
  char* end = WriteNumberText(text, value, precision);
  *end++ = ' ';
  PrintText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void Printer::PrintTab(int n) {
  const int t = std::max(n - 1, 0) % kDeviceWidth;
  if (column_ > t + 1 || !AppendShort(kBlanks.substr(0, static_cast<std::size_t>(t + 1 - column_)))) {
    Device::PrintTab(n);
  }
}

void Printer::WriteLineEnd() {
  Put('\r');
  Put('\n');
}

void Printer::Flush() {
  if (buffer_.empty()) return;
  std::size_t sent = 0;
  try {
    connection_.Send(buffer_, sent);
  } catch (...) {
    buffer_.erase(0, sent);  // what the printer took is never sent again
    throw;
  }
  buffer_.clear();
}

void Printer::Close() {
  if (!connection_.IsOpen()) return;
  try {
    Flush();
  } catch (...) {
    connection_.Abandon();
    throw;
  }
  connection_.Close();
}

void Printer::CloseAfterBreak() {
  if (!connection_.IsOpen()) return;
  connection_.SendWhatFits(buffer_);
  buffer_.clear();
  connection_.CloseWithin(500);
}

void Printer::CloseQuietly() noexcept {
  if (connection_.IsOpen()) connection_.SendWhatFits(buffer_);
  buffer_.clear();
  connection_.Abandon();
}

bool WriteStandardOutput(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

}  // namespace heliovel
