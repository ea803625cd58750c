#pragma once
// Reading one answer line: from a pipe or file as it stands, or at a terminal with the
// line editor.
#include <memory>
#include <string>
#include <string_view>

#include "textio/terminal_state.h"

namespace heliovel {

// kTooLong: a line longer than kLongestAnswerLine bytes, read to its end and dropped.
enum class ReadStatus { kLine, kEnd, kInterrupted, kTooLong };

// The longest answer line kept (bytes, without its line end): what a reader holds stays
// within a few times this, whatever comes in.
constexpr std::size_t kLongestAnswerLine = std::size_t{4} << 20;

class LineReader {
 public:
  virtual ~LineReader() = default;
  // Reads one line without its line end ("\n", or "\r\n"). prompt is the text of the screen
  // line in front of the answer, already on the screen unless ShowsPrompt() is true.
  // kInterrupted means a break signal arrived while waiting.
  virtual ReadStatus ReadLine(std::string& line, std::string_view prompt) = 0;
  // True when the reader draws the prompt itself (a line editor redraws it while editing).
  virtual bool ShowsPrompt() const { return false; }
  // True when the user's Enter already moved the screen to a new line (a terminal echo).
  virtual bool EchoesLineEnd() const { return false; }
  // Drops what was typed but not yet read.
  virtual void DiscardPending() {}
};

// Waits until fd can be read; false when a break signal arrived first. Race-free: the
// signal can't slip in between the check of the flag and the wait.
bool WaitReadable(int fd);

// Lines from a file descriptor, read in large blocks.
class FdLineReader final : public LineReader {
 public:
  FdLineReader(int fd, bool terminal) : fd_(fd), terminal_(terminal) {}
  ReadStatus ReadLine(std::string& line, std::string_view prompt) override;
  bool EchoesLineEnd() const override { return terminal_; }
  void DiscardPending() override;
  // How many bytes the searches for line ends have looked at so far (each byte once).
  std::size_t BytesSearched() const { return searched_; }

 private:
  int fd_;
  bool terminal_;
  bool ended_ = false;
  bool dropping_ = false;  // in a line past kLongestAnswerLine, not kept
  std::string buffer_;
  std::size_t start_ = 0;    // where the next line begins in buffer_
  std::size_t scanned_ = 0;  // buffer_ up to here holds no line end after start_
  std::size_t searched_ = 0;
};

// Lines from a text, for tests.
class StringLineReader final : public LineReader {
 public:
  explicit StringLineReader(std::string input) : input_(std::move(input)) {}
  ReadStatus ReadLine(std::string& line, std::string_view prompt) override;

 private:
  std::string input_;
  std::size_t position_ = 0;
};

// The line editor for a terminal (GNU readline when built with it, else the terminal's own
// editing through FdLineReader).
std::unique_ptr<LineReader> MakeTerminalLineReader(int fd);

}  // namespace heliovel
