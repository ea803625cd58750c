#include "textio/printer_target.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace heliovel {
namespace {

// The spooler command split at blanks into its arguments; no shell sees it.
std::vector<std::string> SplitCommand(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < command.size() && command[j] != ' ' && command[j] != '\t') ++j;
    if (j > i) words.emplace_back(command.substr(i, j - i));
    i = j;
  }
  return words;
}

[[noreturn]] void Unavailable() { throw PrinterFailure{"Device unavailable", {}}; }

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

void PrinterConnection::Open(const std::string& target) {
  if (!target.empty() && target[0] == '|') {
    std::vector<std::string> words = SplitCommand(std::string_view(target).substr(1));
    if (words.empty()) Unavailable();
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) Unavailable();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    // The spooler's own chatter ("request id is ...") would land in the middle of the screen;
    // its error messages still reach standard error.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The spooler takes the default signal handling and none of the program's blocked signals.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(pipeFds[0]);
    if (rc != 0) {
      ::close(pipeFds[1]);
      Unavailable();
    }
    fd_ = pipeFds[1];
    spooler_ = pid;
    return;
  }
  if (target.empty()) Unavailable();
  int fd;
  do {
    fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Unavailable();
  fd_ = fd;
}

void PrinterConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw PrinterFailure{PrinterMessageForError(errno), {}};
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PrinterConnection::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  int closeError = 0;
  if (::close(fd) != 0 && errno != EINTR) closeError = errno;
  if (spooler_ > 0) {
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(spooler_, &status, 0);
    } while (r < 0 && errno == EINTR);
    spooler_ = -1;
    if (r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw PrinterFailure{"Device I/O error", {}};
    }
  }
  if (closeError != 0) throw PrinterFailure{PrinterMessageForError(closeError), {}};
}

void PrinterConnection::Abandon() noexcept {
  try {
    Close();
  } catch (...) {
  }
}

}  // namespace heliovel
