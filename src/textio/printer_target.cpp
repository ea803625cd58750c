#include "textio/printer_target.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "textio/break_check.h"
#include "textio/shell_words.h"

extern char** environ;

namespace heliovel {
namespace {

// How much of a spooler's error output is kept for the message; the rest is read and dropped.
constexpr std::size_t kSpoolerTextKept = 2000;
// How often a wait for a FIFO's reader or a spooler's end looks again, in milliseconds.
constexpr int kLookAgainMs = 20;
// How long a spooler is given after a break or a failure before it is left to itself.
constexpr int kAbandonGraceMs = 200;
// How long a spooler that has every byte is waited for, to hear of a failure it reports at
// once, before it is left to finish its job on its own.
constexpr int kSpoolerReportMs = 50;

// write(2) with SIGPIPE held back: a reader that went away gives EPIPE, never the signal,
// whatever the program's handling of SIGPIPE. A SIGPIPE this write raised is taken back.
ssize_t WriteWithoutSigpipe(int fd, std::string_view bytes) {
  sigset_t pipeOnly, old, pending;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  sigemptyset(&pending);
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
  // Only a SIGPIPE blocked before can be pending: one that was not has been delivered.
  if (sigismember(&old, SIGPIPE) == 1) sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  const int error = errno;
  if (n < 0 && error == EPIPE && !alreadyPending) {
    const timespec zero{};
    while (sigtimedwait(&pipeOnly, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return n;
}

// Whether a write into fd may raise SIGPIPE in this process: only a pipe or a socket raises
// it, and an ignored SIGPIPE that this thread does not block is dropped where it is raised.
bool SigpipeCanReach(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISFIFO(st.st_mode) && !S_ISSOCK(st.st_mode)) return false;
  struct sigaction current {};
  sigset_t blocked;
  sigemptyset(&blocked);
  if (sigaction(SIGPIPE, nullptr, &current) != 0 || pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0) return true;
  const bool ignored = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
  return !ignored || sigismember(&blocked, SIGPIPE) == 1;
}

int MsLeft(long long deadlineMs) {
  const long long left = deadlineMs - MonotonicMs();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
}

bool IsFifo(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

void SetNonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

std::string PrinterMessageForError(int error) {
  switch (error) {
    case ENOSPC:
      return "Out of paper";
    case ETIMEDOUT:
    case EAGAIN:
      return "Device timeout";
    case EIO:
      return "Device fault";
    case ENXIO:
    case ENODEV:
      return "Device unavailable";
    default:
      return "Device I/O error";
  }
}

std::vector<std::string> PrinterDetailLines(std::string_view detail) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; !detail.empty() && i <= detail.size(); ++i) {
    const char c = i < detail.size() ? detail[i] : '\n';
    if (c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else if (c == '\t' || static_cast<unsigned char>(c) >= 32) {
      line.push_back(c);
    } else if (c != '\r') {
      line.push_back('?');
    }
  }
  return lines;
}

std::string CheckPrinterTarget(std::string_view target) {
  if (target.empty() || target[0] != '|') return {};
  std::vector<std::string> words;
  std::string error;
  if (!SplitShellWords(target.substr(1), words, error)) return "printer command: " + error;
  if (words.empty()) return "printer command: no command after '|'";
  return {};
}

void PrinterConnection::Fail(std::string message) {
  std::string detail = spoolerText_;
  while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
  throw PrinterFailure{std::move(message), {}, std::move(detail)};
}

void PrinterConnection::NoteWait() {
  if (waitNoted_) return;
  waitNoted_ = true;
  if (beforeWait_) beforeWait_();
}

void PrinterConnection::Open(const std::string& target) {
  waitNoted_ = false;
  spoolerText_.clear();
  if (!target.empty() && target[0] == '|') {
    StartSpooler(std::string_view(target).substr(1));
  } else {
    OpenPath(target);
  }
}

void PrinterConnection::OpenPath(const std::string& path) {
  if (path.empty()) Fail("Device unavailable");
  // Without O_NONBLOCK a FIFO with no reader would hold open(2) for ever; with it the open
  // fails at once (ENXIO) and is tried again until a reader comes, a break or the timeout.
  const long long deadline = MonotonicMs() + timeoutMs_;
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd >= 0) {
      fd_ = fd;
      holdSigpipe_ = SigpipeCanReach(fd);
      return;
    }
    if (errno == EINTR) {
      BreakCheck();
      continue;
    }
    if (errno != ENXIO || !IsFifo(path)) Fail("Device unavailable");
    if (MsLeft(deadline) == 0) Fail("Device timeout");
    NoteWait();
    if (!PauseUnlessBreak(std::min(kLookAgainMs, MsLeft(deadline)))) BreakCheck();
  }
}

void PrinterConnection::StartSpooler(std::string_view command) {
  std::vector<std::string> words;
  std::string error;
  if (!SplitShellWords(command, words, error)) {
    spoolerText_ = "printer command: " + error;
    Fail("Device unavailable");
  }
  if (words.empty()) Fail("Device unavailable");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int input[2];
  int errors[2];
  if (::pipe2(input, O_CLOEXEC) != 0) Fail("Device unavailable");
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    Fail("Device unavailable");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  // The spooler's chatter ("request id is ...") would land in the middle of the screen; its
  // error output is kept and shown with the failure it explains.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  // The spooler takes the default signal handling and none of the program's blocked signals,
  // and a process group of its own: the break key at the terminal ends the program, not the
  // job it has already handed over.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(input[0]);
  ::close(errors[1]);
  if (rc != 0) {
    ::close(input[1]);
    ::close(errors[0]);
    Fail("Device unavailable");
  }
  SetNonblocking(input[1]);
  SetNonblocking(errors[0]);
  fd_ = input[1];
  holdSigpipe_ = SigpipeCanReach(fd_);
  errorFd_ = errors[0];
  spooler_ = pid;
}

void PrinterConnection::DrainSpoolerText() noexcept {
  while (errorFd_ >= 0) {
    char block[4096];
    const ssize_t n = ::read(errorFd_, block, sizeof block);
    if (n > 0) {
      const std::size_t room = kSpoolerTextKept - std::min(kSpoolerTextKept, spoolerText_.size());
      spoolerText_.append(block, std::min(room, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    ::close(errorFd_);  // the end of its error output (or an error reading it)
    errorFd_ = -1;
  }
}

void PrinterConnection::CheckSpooler() {
  if (spooler_ <= 0) return;
  // A spooler that closed its input shows in the write (EPIPE, nothing taken), and its error
  // output is read during every wait; only its end can hide behind a child that holds the input.
  int status = 0;
  const pid_t r = ::waitpid(spooler_, &status, WNOHANG);
  if (r == spooler_ || (r < 0 && errno != EINTR)) {
    spooler_ = -1;
    DrainSpoolerText();
    Fail("Device I/O error");  // it ended before its input did: the rows would be lost
  }
}

ssize_t PrinterConnection::Write(std::string_view bytes) {
  return holdSigpipe_ ? WriteWithoutSigpipe(fd_, bytes) : ::write(fd_, bytes.data(), bytes.size());
}

void PrinterConnection::Send(std::string_view bytes, std::size_t& sent) {
  sent = 0;
  CheckSpooler();
  waitNoted_ = false;
  // The printer's time runs from the first write it refuses after taking bytes: set then.
  long long deadline = -1;
  while (sent < bytes.size()) {
    const ssize_t n = Write(bytes.substr(sent));
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      deadline = -1;  // the printer took bytes: its time starts again
      continue;
    }
    if (n < 0 && errno == EINTR) {
      BreakCheck();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      const int error = errno;
      DrainSpoolerText();
      Fail(PrinterMessageForError(error));
    }
    if (deadline < 0) deadline = MonotonicMs() + timeoutMs_;
    if (MsLeft(deadline) == 0) Fail("Device timeout");
    NoteWait();
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {errorFd_, POLLIN, 0}};  // poll skips a negative fd
    const WaitResult waited = WaitForFds(fds, 2, MsLeft(deadline));
    if (waited == WaitResult::kBreak) BreakCheck();
    if (fds[1].revents != 0) DrainSpoolerText();  // a spooler stuck writing its errors reads no input
  }
}

std::size_t PrinterConnection::SendWhatFits(std::string_view bytes) noexcept {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    const ssize_t n = Write(bytes.substr(sent));
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (!(n < 0 && errno == EINTR)) {
      break;
    }
  }
  return sent;
}

// Waits until the spooler ends (status filled in: true), the deadline passes or, when
// breakable, a break arrives (false; g_breakSignal tells which).
bool PrinterConnection::WaitForSpooler(long long deadlineMs, bool breakable, int& status) {
  for (;;) {
    const pid_t r = ::waitpid(spooler_, &status, WNOHANG);
    if (r == spooler_ || (r < 0 && errno != EINTR)) {
      if (r < 0) status = -1;
      spooler_ = -1;
      DrainSpoolerText();
      return true;
    }
    if (MsLeft(deadlineMs) == 0) return false;
    if (breakable) NoteWait();
    pollfd p{errorFd_, POLLIN, 0};
    const WaitResult waited = WaitForFds(&p, 1, std::min(kLookAgainMs, MsLeft(deadlineMs)), nullptr, !breakable);
    if (waited == WaitResult::kBreak) return false;
    if (p.revents != 0) DrainSpoolerText();
  }
}

void PrinterConnection::ReleaseSpooler() noexcept {
  spooler_ = -1;  // it finishes on its own
  if (errorFd_ >= 0) ::close(errorFd_);
  errorFd_ = -1;
}

void PrinterConnection::Close() {
  int closeError = 0;
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && errno != EINTR) closeError = errno;
    fd_ = -1;
  }
  if (spooler_ > 0) {
    waitNoted_ = false;
    int status = 0;
    if (!WaitForSpooler(MonotonicMs() + timeoutMs_, true, status)) {
      const bool broken = g_breakSignal != 0;
      if (broken) {
        ReleaseSpooler();
        BreakCheck();
      }
      DrainSpoolerText();
      ReleaseSpooler();
      Fail("Device timeout");
    }
    ReleaseSpooler();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail("Device I/O error");
  }
  if (closeError != 0) Fail(PrinterMessageForError(closeError));
}

void PrinterConnection::WaitUntilTaken(long long deadlineMs) noexcept {
  // A pipe tells what it still holds, not when it empties: looked at again every kLookAgainMs.
  // A spooler whose error output has ended reads no more.
  int held = 0;
  while (errorFd_ >= 0 && ::ioctl(fd_, FIONREAD, &held) == 0 && held > 0 && MsLeft(deadlineMs) > 0) {
    pollfd p{errorFd_, POLLIN, 0};
    WaitForFds(&p, 1, std::min(kLookAgainMs, MsLeft(deadlineMs)), nullptr, true);
    if (p.revents != 0) DrainSpoolerText();
  }
}

bool PrinterConnection::CloseAndWaitBriefly(int graceMs, int& status) noexcept {
  const long long deadline = MonotonicMs() + graceMs;
  if (fd_ >= 0) {
    if (spooler_ > 0) WaitUntilTaken(deadline);
    ::close(fd_);  // what the pipe still holds stays there for the spooler
  }
  fd_ = -1;
  if (spooler_ <= 0) return false;
  const bool ended = WaitForSpooler(std::min(deadline, MonotonicMs() + kSpoolerReportMs), false, status);
  ReleaseSpooler();
  return ended;
}

void PrinterConnection::CloseWithin(int graceMs) {
  int status = 0;
  if (CloseAndWaitBriefly(graceMs, status) && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
    Fail("Device I/O error");
  }
}

void PrinterConnection::Abandon() noexcept {
  int status = 0;
  CloseAndWaitBriefly(kAbandonGraceMs, status);
}

bool ParsePrinterTimeout(const std::string& text, double& seconds) {
  // By hand rather than strtod: no locale, no exponents, no blanks.
  std::size_t i = 0;
  double whole = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') whole = whole * 10 + (text[i++] - '0');
  if (i == 0) return false;
  double fraction = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    const std::size_t first = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      fraction += (text[i++] - '0') * scale;
      scale /= 10;
    }
    if (i == first) return false;
  }
  if (i != text.size()) return false;
  const double value = whole + fraction;
  if (!(value > 0) || value > kMaxPrinterTimeout) return false;
  seconds = value;
  return true;
}

}  // namespace heliovel
