#include "textio/line_reader.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "textio/break_check.h"
#include "textio/terminal_state.h"

#ifdef HELIOVEL_HAVE_READLINE
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace heliovel {

bool WaitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return WaitForFds(&p, 1, -1) != WaitResult::kBreak;
}

ReadStatus FdLineReader::ReadLine(std::string& line, std::string_view) {
  for (;;) {
    // The search goes on where the last one stopped, so a long line costs its length once.
    const std::size_t from = std::max(start_, scanned_);
    const std::size_t nl = buffer_.find('\n', from);
    scanned_ = nl == std::string::npos ? buffer_.size() : nl + 1;
    searched_ += scanned_ - from;
    if (nl != std::string::npos && dropping_) {
      dropping_ = false;
      start_ = nl + 1;
      line.clear();
      return ReadStatus::kTooLong;
    }
    if (nl != std::string::npos) {
      std::size_t end = nl;
      if (end > start_ && buffer_[end - 1] == '\r') --end;
      const bool tooLong = end - start_ > kLongestAnswerLine;
      line.assign(buffer_, start_, tooLong ? 0 : end - start_);
      start_ = nl + 1;
      return tooLong ? ReadStatus::kTooLong : ReadStatus::kLine;
    }
    if (ended_) {
      if (dropping_) {
        dropping_ = false;
        start_ = scanned_ = 0;
        buffer_.clear();
        line.clear();
        return ReadStatus::kTooLong;
      }
      if (start_ < buffer_.size()) {  // a last line without its line end is still an answer
        line.assign(buffer_, start_, std::string::npos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start_ = buffer_.size();
        if (line.size() <= kLongestAnswerLine) return ReadStatus::kLine;
        line.clear();
        return ReadStatus::kTooLong;
      }
      return ReadStatus::kEnd;
    }
    // No line end yet past the longest line (and its '\r'): the rest of it is read and dropped.
    if (dropping_ || buffer_.size() - start_ > kLongestAnswerLine + 1) {
      dropping_ = true;
      buffer_.clear();
      start_ = scanned_ = 0;
    }
    if (start_ > 0) {
      buffer_.erase(0, start_);
      scanned_ -= start_;
      start_ = 0;
    }
    if (!WaitReadable(fd_)) return ReadStatus::kInterrupted;
    char block[65536];
    const ssize_t n = ::read(fd_, block, sizeof block);
    if (n < 0) {
      if (errno == EINTR) continue;
      ended_ = true;  // an input that can't be read any more ends like the end of input
      continue;
    }
    if (n == 0) {
      ended_ = true;
      continue;
    }
    buffer_.append(block, static_cast<std::size_t>(n));
  }
}

void FdLineReader::DiscardPending() {
  buffer_.clear();
  start_ = 0;
  scanned_ = 0;
  if (terminal_) tcflush(fd_, TCIFLUSH);
}

ReadStatus StringLineReader::ReadLine(std::string& line, std::string_view) {
  if (position_ >= input_.size()) return ReadStatus::kEnd;
  std::size_t nl = input_.find('\n', position_);
  std::size_t next = nl == std::string::npos ? input_.size() : nl + 1;
  std::size_t end = nl == std::string::npos ? input_.size() : nl;
  if (end > position_ && input_[end - 1] == '\r') --end;
  if (end - position_ > kLongestAnswerLine) {
    position_ = next;
    line.clear();
    return ReadStatus::kTooLong;
  }
  line.assign(input_, position_, end - position_);
  position_ = next;
  return ReadStatus::kLine;
}

#ifdef HELIOVEL_HAVE_READLINE
namespace {

// GNU readline in its callback form, so that the wait for a key can be woken by a break.
class ReadlineLineReader final : public LineReader {
 public:
  explicit ReadlineLineReader(int fd) : fd_(fd) {
    SaveTerminal(fd);
    rl_catch_signals = 0;  // the program's own handlers see Ctrl+C
    rl_catch_sigwinch = 0;
    rl_readline_name = "heliovel";
    // Leaving bracketed-paste mode writes a carriage return, which would put the break mark
    // at column 1 instead of at the cursor.
    rl_initialize();  // reads the user's inputrc first, so the setting below holds
    rl_variable_bind("enable-bracketed-paste", "off");
    rl_instream = fdopen(dup(fd), "r");
    rl_outstream = stdout;
    using_history();
  }
  ~ReadlineLineReader() override {
    if (rl_instream != nullptr) std::fclose(rl_instream);
    rl_instream = nullptr;
  }

  ReadStatus ReadLine(std::string& line, std::string_view prompt) override {
    std::string promptText(prompt);
    done_ = false;
    eof_ = false;
    current_ = this;
    g_resumedAfterStop = 0;
    NoteTerminalChanged(true);  // the editor takes the terminal out of its line mode
    rl_callback_handler_install(promptText.c_str(), &ReadlineLineReader::OnLine);
    while (!done_) {
      pollfd p{fd_, POLLIN, 0};
      const WaitResult waited = WaitForFds(&p, 1, -1, &g_resumedAfterStop);
      if (waited == WaitResult::kWoken) {
        // Back from a stop: the shell has written on the screen, so the prompt and the
        // typed text are shown again on a line of their own.
        g_resumedAfterStop = 0;
        rl_on_new_line();
        rl_redisplay();
        std::fflush(rl_outstream);
        continue;
      }
      if (waited == WaitResult::kBreak) {
        rl_callback_sigcleanup();
        rl_callback_handler_remove();
        RestoreTerminal();
        current_ = nullptr;
        return ReadStatus::kInterrupted;
      }
      rl_callback_read_char();
    }
    NoteTerminalChanged(false);
    current_ = nullptr;
    if (eof_) return ReadStatus::kEnd;
    if (result_.size() > kLongestAnswerLine) {
      result_.clear();
      result_.shrink_to_fit();
      return ReadStatus::kTooLong;
    }
    line = std::move(result_);
    if (!line.empty()) add_history(line.c_str());
    return ReadStatus::kLine;
  }
  bool ShowsPrompt() const override { return true; }
  bool EchoesLineEnd() const override { return true; }
  void DiscardPending() override { tcflush(fd_, TCIFLUSH); }

 private:
  static void OnLine(char* text) {
    ReadlineLineReader* self = current_;
    rl_callback_handler_remove();  // also puts the terminal back
    self->done_ = true;
    if (text == nullptr) {
      self->eof_ = true;
    } else {
      self->result_ = text;
      std::free(text);
    }
    std::fflush(rl_outstream);
  }

  static inline ReadlineLineReader* current_ = nullptr;
  int fd_;
  bool done_ = false;
  bool eof_ = false;
  std::string result_;
};

}  // namespace
#endif

std::unique_ptr<LineReader> MakeTerminalLineReader(int fd) {
  SaveTerminal(fd);
#ifdef HELIOVEL_HAVE_READLINE
  if (std::getenv("HELIOVEL_NO_READLINE") == nullptr) return std::make_unique<ReadlineLineReader>(fd);
#endif
  return std::make_unique<FdLineReader>(fd, true);
}

}  // namespace heliovel
