#include "textio/terminal_state.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace heliovel {

volatile std::sig_atomic_t g_resumedAfterStop = 0;

namespace {

// Written once before any handler can need it; the handlers only read it.
struct SavedTerminal {
  bool saved = false;
  int fd = -1;
  termios settings{};
};
SavedTerminal g_found;
volatile std::sig_atomic_t g_changed = 0;

// The signals that end the program by default, besides SIGINT, SIGTERM, SIGHUP and SIGPIPE.
constexpr int kFatalSignals[] = {SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGSEGV,   SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGSTKFLT, SIGPWR};
struct sigaction g_previous[NSIG];

void PutFoundSettingsBack() {
  if (g_changed != 0 && g_found.saved) tcsetattr(g_found.fd, TCSANOW, &g_found.settings);
}

void OnFatalSignal(int signal) {
  PutFoundSettingsBack();
  // The previous action (the default, or a sanitizer's report) takes the signal once this
  // handler returns and unblocks it; a fault simply happens again.
  sigaction(signal, &g_previous[signal], nullptr);
  raise(signal);
}

void OnStop(int) {
  const int savedErrno = errno;
  termios own{};
  const bool changed = g_changed != 0 && g_found.saved && tcgetattr(g_found.fd, &own) == 0;
  if (changed) tcsetattr(g_found.fd, TCSANOW, &g_found.settings);
  struct sigaction stop {
  }, mine{};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &mine);
  raise(SIGTSTP);
  sigset_t only, old;
  sigemptyset(&only);
  sigaddset(&only, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only, &old);  // the process stops here until SIGCONT
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  if (changed) tcsetattr(g_found.fd, TCSANOW, &own);
  g_resumedAfterStop = 1;
  errno = savedErrno;
}

// Installs handler for signal unless the signal was ignored at the start.
void Guard(int signal, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  struct sigaction previous {};
  if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) return;
  g_previous[signal] = previous;
  sigaction(signal, &sa, nullptr);
}

}  // namespace

void SaveTerminal(int fd) {
  if (g_found.saved) return;
  termios t{};
  if (tcgetattr(fd, &t) != 0) return;
  g_found.fd = fd;
  g_found.settings = t;
  g_found.saved = true;
}

void RestoreTerminal() {
  if (g_found.saved) tcsetattr(g_found.fd, TCSANOW, &g_found.settings);
  g_changed = 0;
}

void NoteTerminalChanged(bool changed) { g_changed = changed ? 1 : 0; }

void InstallTerminalGuards() {
  for (int signal : kFatalSignals) Guard(signal, OnFatalSignal);
  Guard(SIGTSTP, OnStop);
}

}  // namespace heliovel
