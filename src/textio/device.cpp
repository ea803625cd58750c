#include "textio/device.h"

#include <unistd.h>

#include <cerrno>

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

Screen::Screen(int fd) : fd_(fd), data_(new char[kFlushSize + kScreenSpare]), capacity_(kFlushSize + kScreenSpare) {}

Screen::~Screen() {
  try {
    Flush();
  } catch (const ScreenGone&) {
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

void Screen::WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      size_ = 0;
      fd_ = -1;  // nothing more reaches this screen
      throw ScreenGone{error};
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void Screen::Flush() {
  if (fd_ < 0 || size_ == 0) return;
  if (lineStart_ == std::string::npos) {
    flushedLineTail_.append(data_.get(), size_);
  } else {
    flushedLineTail_.assign(data_.get() + lineStart_, size_ - lineStart_);
  }
  lineStart_ = std::string::npos;
  WriteOut(std::string_view(data_.get(), size_));
  size_ = 0;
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
  if (fd_ >= 0 && size_ > 0) WriteOut(std::string_view(data_.get(), size_));
  size_ = 0;
  flushedLineTail_ = std::move(tail);
  lineStart_ = std::string::npos;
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

void Printer::WriteLineEnd() {
  Put('\r');
  Put('\n');
}

void Printer::Flush() {
  if (buffer_.empty()) return;
  connection_.Send(buffer_);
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

}  // namespace heliovel
